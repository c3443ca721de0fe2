/*
 * Checks that loading a configuration file gives a usable root whatever state the file is in, and
 * that bad files are kept before a new one replaces them. Each case points a ConfigFiles at the
 * "cfg" folder in the fixture's directory, prepares the disk, calls a load method and inspects the
 * returned File: outcome, backup path, saved flag and root. Many cases load twice, because the
 * first call changes what the second finds. File size limits and permissions imitate a failing
 * disk, and are lifted again before the files are read back.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/ConfigFiles.h"

using config::ConfigFiles;
using Outcome = config::ConfigFiles::Outcome;

namespace {

class ConfigFilesTest : public TempDirTest {
protected:
    // Builds a new object on the same folder at each call, so files().loadMain() sees just what is
    // on disk, as at a new start.
    ConfigFiles files() const { return ConfigFiles(Orvik::fromUtf8((dir / "cfg").string())); }
    // The cast gives null for a root of another type, so callers use the result only where an
    // application root is expected.
    static Ref<AppConfig> appRoot(const ConfigFiles::File& f) {
        return Ref<AppConfig>(dynamic_cast<AppConfig*>(f.base->getRoot()));
    }
    // A failed stat gives 0, so a missing file cannot pass a check for 0600.
    static unsigned mode(const std::u16string& path) {
        struct stat st {};
        return ::stat(Orvik::toUtf8(path).c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    static bool exists(const std::u16string& path) { return std::filesystem::exists(Orvik::toUtf8(path)); }
    // A main file that holds a setting of the user's.
    std::string userFile() const {
        // The command is there for its <Key> element, which gives the truncation cases a place to
        // cut inside a child.
        auto root = Ref<AppConfig>::create();
        root->SetEditorPath(u"/usr/bin/emacs");
        Ref<Command>(root->AddNewCommand())->SetKey(u"F3");
        return save(root.get(), "user.cfg");
    }
};

TEST_F(ConfigFilesTest, FolderAndNames) {
    const ConfigFiles f(u"/home/u/.config/vuna");
    EXPECT_EQ(u8(f.mainPath()), "/home/u/.config/vuna/vuna.cfg");
    EXPECT_EQ(u8(f.tempFilesPath()), "/home/u/.config/vuna/tmpfiles.cfg");
    EXPECT_EQ(u8(f.localPath()), "/home/u/.config/vuna/shared/local.cfg");
    EXPECT_EQ(u8(f.serverPath()), "/home/u/.config/vuna/shared/server.cfg");

    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/xdg/conf", 1);
    // An absolute XDG_CONFIG_HOME wins over HOME, which is set as well.
    EXPECT_EQ(u8(ConfigFiles::defaultFolder()), "/xdg/conf/vuna");
    EXPECT_EQ(u8(ConfigFiles().folder()), "/xdg/conf/vuna");
    ::setenv("XDG_CONFIG_HOME", "relative/conf", 1);  // not absolute: ignored
    EXPECT_EQ(u8(ConfigFiles::defaultFolder()), "/home/someone/.config/vuna");
    ::unsetenv("XDG_CONFIG_HOME");
    // Paths follow the folder set last, even when the object was built with the default one.
    ConfigFiles g;
    g.setFolder(u"/elsewhere");
    EXPECT_EQ(u8(g.mainPath()), "/elsewhere/vuna.cfg");
}

TEST_F(ConfigFilesTest, MissingFilesAreCreatedAndSaved) {
    const ConfigFiles f = files();
    const ConfigFiles::File main = f.loadMain();
    EXPECT_EQ(main.outcome, Outcome::Created);
    EXPECT_TRUE(main.saved);
    EXPECT_EQ(u8(appRoot(main)->GetEditorPath()), "Notepad.exe");
    // 0600 lets just the owner read and write the new file.
    EXPECT_EQ(mode(f.mainPath()), 0600u);

    const ConfigFiles::File again = f.loadMain();
    EXPECT_EQ(again.outcome, Outcome::Loaded);
    // Compare gives 0 for equal trees, so the defaults survive being saved and read again.
    EXPECT_EQ(appRoot(again)->Compare(appRoot(main).get()), 0);

    // The other three, each with its own root; an empty list of temporary files loads as it was.
    for (auto load : {&ConfigFiles::loadLocal, &ConfigFiles::loadServer, &ConfigFiles::loadTempFiles}) {
        // The first call through the member pointer has to create the file, the second has to read
        // what the first saved.
        const ConfigFiles::File made = (f.*load)();
        EXPECT_EQ(made.outcome, Outcome::Created);
        EXPECT_TRUE(made.saved);
        const ConfigFiles::File read = (f.*load)();
        EXPECT_EQ(read.outcome, Outcome::Loaded);
        Ref<ConfigObject> root(read.base->getRoot());
        // The list of temporary files has a root type of its own, 66, while the local and server
        // files use 6 like the main one.
        EXPECT_EQ(root->GetType(), load == &ConfigFiles::loadTempFiles ? 66u : 6u);
    }
    EXPECT_TRUE(exists(f.localPath()));
}

TEST_F(ConfigFilesTest, NewMainFileComesFromASoundTemplate) {
    ConfigFiles f = files();
    auto tmpl = Ref<AppConfig>::create();
    tmpl->SetEditorPath(u"vi");
    save(tmpl.get(), "Default.cfg");
    f.setTemplatePath(file("Default.cfg"));
    const ConfigFiles::File main = f.loadMain();
    EXPECT_EQ(main.outcome, Outcome::Created);
    EXPECT_EQ(u8(appRoot(main)->GetEditorPath()), "vi");
    // The base must carry the main path and not the template's, or a later save would write into
    // the template.
    EXPECT_EQ(u8(main.base->getFileName()), u8(f.mainPath()));
    EXPECT_EQ(read(f.mainPath()), read(file("Default.cfg")));

    // A damaged template or one of another kind gives the defaults.
    for (const std::string& bad :
         {std::string("<Root Type=\"6\">\r\n\t<EditorPath>vi"), std::string("<Root Type=\"60\"/>")}) {
        // Without this the main file made by the previous round would be loaded, and the template
        // would not be consulted.
        std::filesystem::remove(Orvik::toUtf8(f.mainPath()));
        write(file("Default.cfg"), bad);
        const ConfigFiles::File fallback = f.loadMain();
        EXPECT_EQ(fallback.outcome, Outcome::Created);
        EXPECT_EQ(u8(appRoot(fallback)->GetEditorPath()), "Notepad.exe");
    }
}

// Whatever is wrong with the file, its bytes are kept before a new one is saved over it.
TEST_F(ConfigFilesTest, DamagedOrForeignFilesAreKeptAsBackups) {
    // The rows below cut this text. find("<Key>") + 7 keeps the five characters of the tag and the
    // two of "F3", so the text ends inside the command; cutting at the last "</Root>" loses just
    // the closing tag.
    const std::string user = userFile();
    const struct {
        const char* what;
        // A std::string can hold zero bytes. The "not XML" row passes its length, 13, since a
        // plain literal would end at the first zero.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated in a child", user.substr(0, user.find("<Key>") + 7)},
        {"truncated before the root's end", user.substr(0, user.rfind("</Root>"))},
        {"another root type", "<Root Type=\"60\"/>"},
        {"an unknown root type", "<Root Type=\"999\">\r\n\t<EditorPath>x</EditorPath>\r\n</Root>"},
        {"no root type", "<Root>\r\n\t<EditorPath>x</EditorPath>\r\n</Root>"},
        {"an end tag with nothing open", "</Root>"},
        {"not XML", std::string("\x7f"
                                "ELF\0\0\0garbage",
                                13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty folder, so its backup must get number 1.
        std::filesystem::remove_all(dir / "cfg");
        const ConfigFiles f = files();
        std::filesystem::create_directories(dir / "cfg");
        write(f.mainPath(), c.bytes);
        const ConfigFiles::File main = f.loadMain();
        EXPECT_EQ(main.outcome, Outcome::Recovered);
        EXPECT_EQ(u8(main.backupPath), u8(f.mainPath()) + ".broken-1");
        EXPECT_EQ(read(main.backupPath), c.bytes);
        // The backup holds the user's settings too, so it gets the same narrow permissions as the
        // main file.
        EXPECT_EQ(mode(main.backupPath), 0600u);
        EXPECT_TRUE(main.saved);
        // A fresh object must find the replacement sound; otherwise every start would recover
        // again.
        EXPECT_EQ(files().loadMain().outcome, Outcome::Loaded);
    }
    // A later damage never overwrites an earlier backup.
    const ConfigFiles f = files();
    // The folder still has .broken-1 from the last row. These bytes differ from it, so they need a
    // backup of their own under the next number.
    write(f.mainPath(), "<Root Type=\"6\">");
    EXPECT_EQ(u8(f.loadMain().backupPath), u8(f.mainPath()) + ".broken-2");
    // The whole user file loads as it was.
    write(f.mainPath(), user);
    const ConfigFiles::File sound = f.loadMain();
    EXPECT_EQ(sound.outcome, Outcome::Loaded);
    EXPECT_EQ(u8(appRoot(sound)->GetEditorPath()), "/usr/bin/emacs");
    // Filling the root from the file must not count as a change by the user.
    EXPECT_FALSE(appRoot(sound)->IsModified());
    // The list of temporary files must not have an application root.
    write(f.tempFilesPath(), user);
    // The text is well formed, but its root type is 6 where this file needs 66, so it is treated
    // like a damaged one.
    EXPECT_EQ(f.loadTempFiles().outcome, Outcome::Recovered);
}

// A broken file is kept once, whole: neither a full disk nor a save that keeps failing leaves a
// trail of partial or repeated backups, one more at every start.
TEST_F(ConfigFilesTest, BrokenFileIsBackedUpOnceAndWhole) {
    const ConfigFiles f = files();
    // The text is never closed, which makes it broken, and is over 100000 bytes long, far beyond
    // the 4096 allowed below.
    const std::string broken = "<Root Type=\"6\">\r\n\t<EditorPath>" + std::string(100000, 'x');
    // Directory order is unspecified, which does no harm here because the expected lists hold a
    // single name.
    const auto backups = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "cfg"))
            if (e.path().filename().string().find(".broken-") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    };

    // A full disk: the copy stops half-way, the file is moved aside instead.
    std::filesystem::create_directories(dir / "cfg");
    write(f.mainPath(), broken);
    {
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error that the code under test can handle.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Just the soft limit is lowered; the hard one stays, so the process may raise it again
        // afterwards.
        limited.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        f.loadMain();
        // The second load stands for the next start and must not add another backup.
        f.loadMain();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(backups(), std::vector<std::string>{"vuna.cfg.broken-1"});
    // A file this long cannot have been written under the limit, so finding it whole shows that
    // the original was moved.
    EXPECT_EQ(read(f.mainPath() + u".broken-1"), broken);

    // A backup of the same bytes from an earlier start is the file's backup.
    std::filesystem::remove_all(dir / "cfg");
    std::filesystem::create_directories(dir / "cfg");
    write(f.mainPath(), broken);
    // Plants the backup an earlier start would have left, with the same bytes as the broken file.
    write(f.mainPath() + u".broken-1", broken);
    const ConfigFiles::File again = f.loadMain();
    EXPECT_EQ(again.outcome, Outcome::Recovered);
    EXPECT_EQ(u8(again.backupPath), u8(f.mainPath()) + ".broken-1");
    EXPECT_EQ(backups(), std::vector<std::string>{"vuna.cfg.broken-1"});
}

TEST_F(ConfigFilesTest, UnreadableFileIsMovedAsideOrNeverOverwritten) {
    // Root can read a file of mode 0, so the failures set up below would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const ConfigFiles f = files();
    std::filesystem::create_directories(dir / "cfg");
    const std::string user = userFile();
    write(f.mainPath(), user);
    ::chmod(Orvik::toUtf8(f.mainPath()).c_str(), 0);
    // The file cannot be opened for copying, but renaming needs write permission on the folder
    // only, so it can still be moved aside.
    const ConfigFiles::File moved = f.loadMain();
    EXPECT_EQ(moved.outcome, Outcome::Recovered);
    ::chmod(Orvik::toUtf8(moved.backupPath).c_str(), 0600);
    EXPECT_EQ(read(moved.backupPath), user);
    EXPECT_TRUE(moved.saved);

    // Neither copied nor moved: the new root stays in memory and is never saved over the file.
    write(f.mainPath(), user);
    ::chmod(Orvik::toUtf8(f.mainPath()).c_str(), 0);
    ::chmod((dir / "cfg").c_str(), 0500);
    // Mode 0500 on the folder forbids creating and renaming entries in it, so the way out used
    // above is closed as well.
    const ConfigFiles::File kept = f.loadMain();
    EXPECT_EQ(kept.outcome, Outcome::Kept);
    EXPECT_FALSE(kept.saveAllowed);
    EXPECT_FALSE(kept.saved);
    ASSERT_TRUE(kept.base);
    // An explicit save must also respect saveAllowed, or the unread settings would be lost.
    EXPECT_FALSE(ConfigFiles::save(kept));
    ::chmod((dir / "cfg").c_str(), 0700);
    ::chmod(Orvik::toUtf8(f.mainPath()).c_str(), 0600);
    EXPECT_EQ(read(f.mainPath()), user);
}

TEST_F(ConfigFilesTest, SaveIsAtomicAndReportsFailure) {
    const ConfigFiles f = files();
    const ConfigFiles::File main = f.loadMain();
    // This is the root held by main.base, so changes made through it are what save(main) writes.
    Ref<AppConfig> root = appRoot(main);
    root->SetEditorPath(u"nano");
    EXPECT_TRUE(ConfigFiles::save(main));
    // Replacing the file must not widen its permissions.
    EXPECT_EQ(mode(f.mainPath()), 0600u);
    EXPECT_EQ(u8(appRoot(f.loadMain())->GetEditorPath()), "nano");
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "cfg")) ++entries;
    // The one entry is the main file itself.
    EXPECT_EQ(entries, 1);

    // A target that cannot be replaced: false, and what was there is untouched.
    std::filesystem::remove(Orvik::toUtf8(f.mainPath()));
    // A directory with something in it takes the place of the file, and a file cannot be renamed
    // over that.
    std::filesystem::create_directories(Orvik::toUtf8(f.mainPath()) + "/inside");
    EXPECT_FALSE(ConfigFiles::save(main));
    EXPECT_TRUE(std::filesystem::is_directory(Orvik::toUtf8(f.mainPath()) + "/inside"));

    if (::geteuid() != 0) {
        std::filesystem::remove_all(Orvik::toUtf8(f.mainPath()));
        root->SetEditorPath(u"ed");
        ASSERT_TRUE(ConfigFiles::save(main));
        // The file now says "ed" while the root in memory goes on to "joe", so a partial or
        // completed write would show in the comparison.
        const std::string before = read(f.mainPath());
        root->SetEditorPath(u"joe");
        ::chmod((dir / "cfg").c_str(), 0500);
        // The file itself is still writable and only the folder is not, so a save that wrote
        // straight into the file would succeed here.
        EXPECT_FALSE(ConfigFiles::save(main));
        ::chmod((dir / "cfg").c_str(), 0700);
        EXPECT_EQ(read(f.mainPath()), before);
    }
    // A File that no load has filled must give false and not crash.
    EXPECT_FALSE(ConfigFiles::save(ConfigFiles::File{}));
}

}  // namespace
