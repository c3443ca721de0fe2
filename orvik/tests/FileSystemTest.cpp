/*
 * Checks the FileSystem functions against real files in a temporary folder, and the path-name
 * functions on strings alone. The file tests build a small tree with the helpers of TempTree, call
 * an operation with UTF-16 paths, and then look at the disk, so a wrong return value and a wrong
 * effect both show. Some tests change state that belongs to the whole process, such as the current
 * folder, the file-size limit and the list of network folders. They put it back or clear it before
 * they end, since later tests may run in the same process.
 */
#include "orvik/FileSystem.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include "TempTree.h"
#include "orvik/FilePathString.h"

namespace {

namespace fs = std::filesystem;

std::string u8(std::u16string_view s) { return Orvik::toUtf8(s); }
std::u16string w(std::string_view s) { return Orvik::fromUtf8(s); }
// Converts a whole list, so that a test can compare it with one vector of narrow literals.
std::vector<std::string> u8(const std::vector<std::u16string>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(u8(s));
    return out;
}

// Every path below root, relative to it, links not followed.
std::set<std::string> treeOf(const std::string& root) {
    // A set makes the comparison independent of the order in which the directory hands out its
    // entries.
    std::set<std::string> names;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        names.insert(fs::relative(it->path(), root).string());
    return names;
}

// Holds the process's file-size limit at bytes, as a full disk would stop a write.
struct FileSizeLimit {
    // SIGXFSZ ends the process by default. Ignoring it first turns a write beyond the limit into
    // an ordinary error that the tested code can report.
    explicit FileSizeLimit(rlim_t bytes) : previous(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without privileges.
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so the default action is not in force
        // while the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int);
};

// --- Names and tests ---------------------------------------------------------------------

TEST(FileSystemNames, NameParts) {
    // In each row title plus extension gives the name, and directory plus name gives the path. The
    // last dot splits the name, so "a.tar.gz" has the extension ".gz", and ".hidden" is all
    // extension with an empty title. The directory keeps its final slash, and a backslash is an
    // ordinary character.
    const struct {
        const char* path;
        const char* name;
        const char* title;
        const char* extension;
        const char* directory;
    } cases[] = {
        {"/x/a.tar.gz", "a.tar.gz", "a.tar", ".gz", "/x/"},
        {"/x/.hidden", ".hidden", "", ".hidden", "/x/"},
        {"/x/", "", "", "", "/x/"},
        {"/srv/share/a.log", "a.log", "a", ".log", "/srv/share/"},
        {"name", "name", "name", "", ""},
        {"/x.d/file", "file", "file", "", "/x.d/"},  // a dot of a folder is no extension
        {"a\\b.log", "a\\b.log", "a\\b", ".log", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8(FileSystem::getFileName(w(c.path))), c.name) << c.path;
        EXPECT_EQ(u8(FileSystem::getFileTitle(w(c.path))), c.title) << c.path;
        EXPECT_EQ(u8(FileSystem::getFileExtension(w(c.path))), c.extension) << c.path;
        EXPECT_EQ(u8(FileSystem::getFileDirectory(w(c.path))), c.directory) << c.path;
    }
    // The new extension may come with or without its dot, and an empty one removes the old
    // extension together with its dot.
    EXPECT_EQ(u8(FileSystem::changeFileExtension(u"/x/a.log", u"txt")), "/x/a.txt");
    EXPECT_EQ(u8(FileSystem::changeFileExtension(u"/x/a.log", u".txt")), "/x/a.txt");
    EXPECT_EQ(u8(FileSystem::changeFileExtension(u"/x/a.log", u"")), "/x/a");
    // The addition goes between title and extension: "/x/a", then "_1", then ".log".
    EXPECT_EQ(u8(FileSystem::extendFileName(u"/x/a.log", u"_1")), "/x/a_1.log");
    EXPECT_EQ(u8(FileSystem::extendFileName(u"/x/a", u"_1")), "/x/a_1");

    // The drive starts as "?" so that the check for "" proves it was overwritten and not just left
    // alone.
    std::u16string drive = u"?", folder, name, extension;
    splitpathLinux(u"/x/a.b.log", &drive, &folder, &name, &extension);
    EXPECT_EQ(u8(drive), "");
    EXPECT_EQ(u8(folder), "/x/");
    EXPECT_EQ(u8(name), "a.b");
    EXPECT_EQ(u8(extension), ".log");
    // A null pointer skips that part. The folder still holds "/x/" from the call before, so the
    // empty result shows that it is reset.
    splitpathLinux(u"name", &drive, &folder, &name, nullptr);
    EXPECT_EQ(u8(folder), "");
    EXPECT_EQ(u8(name), "name");
    std::u16string joined;
    makepathLinux(&joined, u"", u"/x/", u"a", u".log");
    EXPECT_EQ(u8(joined), "/x/a.log");
}

TEST(FileSystemNames, PathArraysAndRoots) {
    using V = std::vector<std::string>;
    // The flag puts the root in front, as "/" for an absolute path and "" for a relative one. What
    // follows the last slash counts as a file name and is dropped: "/a/b/" keeps b, while
    // "/Logs/app" gives only Logs.
    EXPECT_EQ(u8(FileSystem::getPathAsArray(u"/a/b/", true)), (V{"/", "a", "b"}));
    EXPECT_EQ(u8(FileSystem::getPathAsArray(u"a/b/c.log", false)), (V{"a", "b"}));
    EXPECT_EQ(u8(FileSystem::getPathAsArray(u"a/b/c.log", true)), (V{"", "a", "b"}));
    EXPECT_EQ(u8(FileSystem::getPathAsArray(u"/srv/share/x.log", true)), (V{"/", "srv", "share"}));
    EXPECT_EQ(u8(FileSystem::getPathAsArray(u"/Logs/app", false)), (V{"Logs"}));

    EXPECT_TRUE(FileSystem::endsWithSeparator(u"/x/"));
    EXPECT_FALSE(FileSystem::endsWithSeparator(u"/x"));
    EXPECT_FALSE(FileSystem::endsWithSeparator(u""));
    EXPECT_FALSE(FileSystem::endsWithSeparator(u"x\\"));
    // A root consists of slashes alone; a drive letter means nothing here.
    for (const char* t : {"/", "//"}) EXPECT_TRUE(FileSystem::isDriveOrNetworkRoot(w(t))) << t;
    for (const char* t : {"/srv", "/x/", "", "C:"}) EXPECT_FALSE(FileSystem::isDriveOrNetworkRoot(w(t))) << t;
}

TEST(FileSystemNames, NetworkFoldersAndIdentity) {
    // The list is separated by colons, and an entry may end with a slash. A path matches at whole
    // folder names, so "/mnt/nfsx/a" is not below "/mnt/nfs". "//srv/a" is a network path through
    // its double slash, without being listed.
    FileSystem::setNetworkDrives(u"/mnt/nfs:/net/");
    for (const char* t : {"/mnt/nfs/a", "/mnt/nfs", "/net/h/x", "//srv/a"})
        EXPECT_TRUE(FileSystem::isNetworkPath(w(t))) << t;
    for (const char* t : {"/mnt/nfsx/a", "/home/a", "mnt/nfs", ""})
        EXPECT_FALSE(FileSystem::isNetworkPath(w(t))) << t;
    // The list outlives the test, so it is emptied here. The next check shows that "/mnt/nfs/a"
    // counted only because of the list.
    FileSystem::setNetworkDrives(u"");
    EXPECT_FALSE(FileSystem::isNetworkPath(u"/mnt/nfs/a"));

    // The comparison works on the text: repeated and trailing slashes do not count, but case does,
    // and ".." is not resolved. "/Logs/../Logs" therefore differs from "/Logs" although both name
    // the same folder.
    EXPECT_TRUE(FileSystem::checkIdenticalPath(u"/Logs/", u"/Logs"));
    EXPECT_TRUE(FileSystem::checkIdenticalPaths(u"//Logs//app", u"/Logs/app"));
    EXPECT_FALSE(FileSystem::checkIdenticalPath(u"/Logs", u"/logs"));
    EXPECT_FALSE(FileSystem::checkIdenticalPath(u"/Logs", u"/Logs/../Logs"));
}

// Adds nothing to TempTree; the name groups the tests that need a disk apart from the string
// tests.
class FileSystemFiles : public TempTree {};

TEST_F(FileSystemFiles, ExistenceLinksAndCurrentFolder) {
    write("f.txt", "x");
    mkdirs("d");
    fs::create_symlink(at("d"), at("linkToDir"));
    fs::create_symlink(at("f.txt"), at("linkToFile"));
    fs::create_symlink(at("missing"), at("dangling"));

    EXPECT_TRUE(FileSystem::existsFile(wat("f.txt")));
    EXPECT_FALSE(FileSystem::existsFile(wat("d")));
    EXPECT_TRUE(FileSystem::existsDir(wat("d")));
    EXPECT_FALSE(FileSystem::existsDir(wat("f.txt")));
    // Both existence checks follow links and judge the target.
    EXPECT_TRUE(FileSystem::existsDir(wat("linkToDir")));
    EXPECT_TRUE(FileSystem::existsFile(wat("linkToFile")));
    EXPECT_FALSE(FileSystem::existsFile(wat("missing")));
    EXPECT_FALSE(FileSystem::existsFile(u""));

    EXPECT_TRUE(FileSystem::isLink(wat("linkToFile")));
    // isLink looks at the link itself, so a missing target does not matter.
    EXPECT_TRUE(FileSystem::isLink(wat("dangling")));
    EXPECT_FALSE(FileSystem::isLink(wat("f.txt")));
    // A path that is no link comes back unchanged, while a link without a target gives an empty
    // string.
    EXPECT_EQ(u8(FileSystem::resolveLink(wat("f.txt"))), at("f.txt"));
    EXPECT_EQ(u8(FileSystem::resolveLink(wat("linkToFile"))), at("f.txt"));
    EXPECT_EQ(u8(FileSystem::resolveLink(wat("dangling"))), "");
    // The stored target "d" is relative to the folder of the link, not to the current folder of
    // the process. The result has to be the full path.
    fs::create_symlink("d", at("relativeLink"));
    EXPECT_EQ(u8(FileSystem::resolveLink(wat("relativeLink"))), at("d"));

    EXPECT_EQ(u8(FileSystem::getCurrentDirectory()), fs::current_path().string());
}

TEST_F(FileSystemFiles, SystemFoldersFollowXdg) {
    const std::string home = at("home");
    const ScopedEnv homeEnv("HOME", home);
    const ScopedEnv configEnv("XDG_CONFIG_HOME", nullptr);
    const ScopedEnv dataEnv("XDG_DATA_HOME", nullptr);
    // The relative entry is passed over, so the first absolute one, /etc/site-xdg, is the expected
    // answer.
    const ScopedEnv dirsEnv("XDG_CONFIG_DIRS", "relative:/etc/site-xdg:/etc/xdg");
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_PROFILE)), home);
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_APPDATA)), home + "/.config");
    // An additional bit beside the folder id must not change the result.
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_APPDATA | 0x8000)), home + "/.config");
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_LOCAL_APPDATA)), home + "/.local/share");
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_COMMON_APPDATA)), "/etc/site-xdg");
    // No user-dirs.dirs has been written yet, so the desktop falls back to a fixed name below the
    // home folder and the documents folder to the home folder itself.
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_DESKTOPDIRECTORY)), home + "/Desktop");
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_PERSONAL)), home);
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(0x7f)), "");

    const std::string config = at("cfg");
    const ScopedEnv configSet("XDG_CONFIG_HOME", config);
    // The file is looked up below XDG_CONFIG_HOME. Its comment line is skipped, $HOME is replaced,
    // and an absolute path is taken as it stands. The fallbacks returned above must not be
    // remembered, or the checks below would still see them.
    write("cfg/user-dirs.dirs",
          "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n"
          "XDG_DESKTOP_DIR=\"/data/desk\"\n");
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_APPDATA)), config);
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_PERSONAL)), home + "/My Docs");
    EXPECT_EQ(u8(FileSystem::getSystemFolderPath(FileSystem::CSIDL_DESKTOPDIRECTORY)), "/data/desk");
}

// --- File and folder operations ------------------------------------------------------------

TEST_F(FileSystemFiles, CreateFolders) {
    EXPECT_TRUE(FileSystem::createDirsForFile(wat("a/b/c.log")));
    EXPECT_TRUE(fs::is_directory(at("a/b")));
    EXPECT_FALSE(exists("a/b/c.log"));
    // The parent of x.log exists already: the call succeeds and must leave the tree as it was.
    const auto before = treeOf(m_root);
    EXPECT_TRUE(FileSystem::createDirsForFile(wat("x.log")));
    EXPECT_EQ(treeOf(m_root), before);
    EXPECT_FALSE(FileSystem::createDirsForFile(u""));

    // Without the flag a missing parent is a failure, and nothing may be left behind, not even the
    // first level.
    EXPECT_FALSE(FileSystem::createDirectory(wat("m/n"), false));
    EXPECT_FALSE(exists("m"));
    EXPECT_TRUE(FileSystem::createDirectory(wat("m/n"), true));
    EXPECT_TRUE(fs::is_directory(at("m/n")));
    EXPECT_TRUE(FileSystem::createDirectory(wat("m/n"), false));  // exists already

    // A plain file in the middle of the path cannot become a folder.
    write("plain", "x");
    EXPECT_FALSE(FileSystem::createDirsForFile(wat("plain/sub/f.log")));

    // Relative paths, and a parent made only of ".." steps, end instead of recursing forever.
    const fs::path cwd = fs::current_path();
    fs::current_path(m_root);
    EXPECT_TRUE(FileSystem::createDirsForFile(u"rel/deeper/f.log"));
    // The parent of "/" is "/" itself, so climbing further than the root still ends at a folder
    // that exists.
    EXPECT_TRUE(FileSystem::createDirsForFile(u"../../../../../../../../../../../../../../x.log"));
    EXPECT_TRUE(FileSystem::createDirsForFile(u"../f.log"));
    // The EXPECT checks above do not leave the function when they fail, so the current folder is
    // put back even then.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_directory(at("rel/deeper")));
}

TEST_F(FileSystemFiles, CopyFile) {
    write("src/a.log", "alpha");
    mkdirs("dst");
    // A target that is a folder receives the file under its own name. The flag refuses only an
    // existing dst/a.log, not the existing folder.
    EXPECT_TRUE(FileSystem::copyFile(wat("src/a.log"), wat("dst"), true));
    EXPECT_EQ(read("dst/a.log"), "alpha");
    // The copy takes over the last-write time of its source.
    EXPECT_EQ(FileSystem::getFileTime(wat("dst/a.log")), FileSystem::getFileTime(wat("src/a.log")));

    write("src/a.log", "changed");
    // With the flag set an existing target is refused and keeps its content; without it the
    // content is replaced.
    EXPECT_FALSE(FileSystem::copyFile(wat("src/a.log"), wat("dst/a.log"), true));
    EXPECT_EQ(read("dst/a.log"), "alpha");
    EXPECT_TRUE(FileSystem::copyFile(wat("src/a.log"), wat("dst/a.log"), false));
    EXPECT_EQ(read("dst/a.log"), "changed");
    EXPECT_TRUE(FileSystem::copyFile(wat("src"), wat("dst"), u"a.log", false));

    // A copy onto itself (directly or through a link) must not truncate the file.
    fs::create_symlink(at("src/a.log"), at("alias.log"));
    EXPECT_FALSE(FileSystem::copyFile(wat("src/a.log"), wat("src/a.log"), false));
    EXPECT_FALSE(FileSystem::copyFile(wat("alias.log"), wat("src/a.log"), false));
    EXPECT_EQ(read("src/a.log"), "changed");

    // Named pipes are no files: neither side may block the copy.
    ASSERT_EQ(mkfifo(at("src/pipe").c_str(), 0600), 0);
    // Opening a pipe waits for the other end, so a missing check would hang the test instead of
    // failing it.
    EXPECT_FALSE(FileSystem::copyFile(wat("src/pipe"), wat("dst/pipe"), false));
    EXPECT_FALSE(FileSystem::copyFile(wat("src/a.log"), wat("src/pipe"), false));
    EXPECT_FALSE(FileSystem::copyFile(wat("src/missing"), wat("dst/x"), false));
    EXPECT_FALSE(FileSystem::copyFile(wat("src"), wat("dst/x"), false));  // a folder is no file

    // A copy that stops half-way leaves no target that would pass for the file.
    write("src/big.log", std::string(200000, 'b'));
    // Both modes have to clean up after themselves. The source has 200000 bytes and the limit is
    // 4096, so the write fails after the target has been created.
    for (const bool failIfExists : {true, false}) {
        // The limit applies to every file the process writes. That is why the source is written
        // before it and the limit ends with each pass of the loop.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(FileSystem::copyFile(wat("src/big.log"), wat("dst/big.log"), failIfExists));
        EXPECT_FALSE(fs::exists(at("dst/big.log")));
    }
}

TEST_F(FileSystemFiles, UpdateFileCopiesOnlyChangedFiles) {
    write("src/u.cfg", "version 1");
    mkdirs("dst");
    EXPECT_TRUE(FileSystem::updateFile(wat("src"), wat("dst"), u"u.cfg"));
    EXPECT_EQ(read("dst/u.cfg"), "version 1");

    // Same last-write time: the second call must not copy, so the marker survives.
    const std::uint64_t time = FileSystem::getFileTime(wat("dst/u.cfg"));
    // Writing the marker also changes the last-write time, so the old time has to be set again
    // afterwards.
    write("dst/u.cfg", "marker");
    FileSystem::setTimestamp(wat("dst/u.cfg"), time);
    EXPECT_TRUE(FileSystem::updateFile(wat("src"), wat("dst"), u"u.cfg"));
    EXPECT_EQ(read("dst/u.cfg"), "marker");

    // File times count 100 ns units, so 10000000 of them make the source one second newer than the
    // target.
    FileSystem::setTimestamp(wat("src/u.cfg"), time + 10000000);
    EXPECT_TRUE(FileSystem::updateFile(wat("src"), wat("dst"), u"u.cfg"));
    EXPECT_EQ(read("dst/u.cfg"), "version 1");

    // A file missing on both sides counts as up to date: the call succeeds and creates nothing.
    EXPECT_TRUE(FileSystem::updateFile(wat("src"), wat("dst"), u"neither.cfg"));
    EXPECT_FALSE(exists("dst/neither.cfg"));
}

TEST_F(FileSystemFiles, CopyDirectoryWithPattern) {
    write("src/a.log", "a");
    write("src/b.txt", "b");
    write("src/sub.log/x.txt", "x");
    write("src/sub.log/deep/y.dat", "y");
    write("src/plain/z.log", "z");
    write("src/.hidden.log/h.log", "h");
    write("outside/o.log", "o");
    fs::create_symlink(at("outside"), at("src/link.log"));
    // This link leads back to the folder being copied; following it would never come to an end.
    fs::create_symlink(at("src"), at("src/sub.log/loop"));

    // The target comes first here, unlike in copyRecursive. The pattern chooses among the top
    // entries only: sub.log matches and is copied whole, with x.txt and y.dat, while plain is not
    // searched for z.log. The hidden folder and the links stay out although their names match.
    EXPECT_TRUE(FileSystem::copyDirectory(wat("dst"), wat("src"), u"*.log"));
    EXPECT_EQ(treeOf(at("dst")), (std::set<std::string>{"a.log", "sub.log", "sub.log/x.txt", "sub.log/deep",
                                                        "sub.log/deep/y.dat"}));
    EXPECT_EQ(read("dst/sub.log/deep/y.dat"), "y");

    write("src/.svn/entries", "e");
    // "*.*" also takes names without a dot, such as plain, but hidden names and links are still
    // left out.
    EXPECT_TRUE(FileSystem::copyDirectory(wat("all"), wat("src"), u"*.*"));
    const auto all = treeOf(at("all"));
    EXPECT_TRUE(all.count("b.txt") && all.count("plain/z.log") && all.count("sub.log/deep/y.dat"));
    EXPECT_FALSE(all.count(".svn") || all.count(".hidden.log") || all.count("link.log"));
}

TEST_F(FileSystemFiles, CopyIntoOwnSubfolderEnds) {
    write("src/a.txt", "a");
    write("src/sub/b.txt", "b");
    // The target lies inside the source. The copy must not take in its own output, so backup may
    // not contain another backup.
    EXPECT_TRUE(FileSystem::copyDirectory(wat("src/backup"), wat("src"), u"*"));
    EXPECT_EQ(treeOf(at("src/backup")), (std::set<std::string>{"a.txt", "sub", "sub/b.txt"}));
    mkdirs("src/again");
    // The finished backup is ordinary content by now and is copied along; only the target of this
    // call is left out.
    EXPECT_TRUE(FileSystem::copyRecursive(wat("src"), wat("src/again"), u"*"));
    EXPECT_EQ(read("src/again/backup/sub/b.txt"), "b");
    EXPECT_FALSE(exists("src/again/again"));
}

TEST_F(FileSystemFiles, CopyRecursiveDescendsOnlyMatchingFolders) {
    write("src/a.log", "a");
    write("src/b.txt", "b");
    write("src/d.log/e.log", "e");
    write("src/d.log/f.txt", "f");
    write("src/d.log/g.log/h.log", "h");
    write("src/plain/i.log", "i");
    mkdirs("dst");
    // Here the pattern applies at every level. d.log is entered but its f.txt is left behind,
    // where copyDirectory would have taken the whole folder.
    EXPECT_TRUE(FileSystem::copyRecursive(wat("src"), wat("dst"), u"*.log"));
    EXPECT_EQ(treeOf(at("dst")),
              (std::set<std::string>{"a.log", "d.log", "d.log/e.log", "d.log/g.log", "d.log/g.log/h.log"}));

    // A file that cannot be copied is reported, and the rest is still copied.
    fs::create_symlink(at("src/nowhere"), at("src/d.log/broken.log"));
    write("src/d.log/late.log", "l");
    mkdirs("dst2");
    // broken.log matches the pattern but its target does not exist. The failure must be remembered
    // until the end without stopping the loop.
    EXPECT_FALSE(FileSystem::copyRecursive(wat("src"), wat("dst2"), u"*.log"));
    EXPECT_EQ(read("dst2/d.log/late.log"), "l");
}

TEST_F(FileSystemFiles, ClearDirectoryKeepsWhatLinksPointTo) {
    write("victim/plain.txt", "p");
    write("victim/readonly.txt", "r");
    chmod(at("victim/readonly.txt").c_str(), 0444);
    write("victim/lockedFolder/inner.txt", "i");
    // Entries can be removed only from a folder with write permission, so for a user other than
    // root the mode must be changed before inner.txt can go.
    chmod(at("victim/lockedFolder").c_str(), 0555);
    write("victim/a/b/c/deep.txt", "d");
    write("outside/keep.txt", "k");
    write("outside/sub/keep2.txt", "k2");
    // Both links must be removed as links; neither the folder nor the file behind them may be
    // touched.
    fs::create_symlink(at("outside"), at("victim/a/toOutside"));
    fs::create_symlink(at("outside/keep.txt"), at("victim/fileLink"));

    // The folder itself stays and only its content goes, whereas removeDirectory takes the folder
    // too.
    EXPECT_TRUE(FileSystem::clearDirectory(wat("victim")));
    EXPECT_TRUE(fs::is_directory(at("victim")));
    EXPECT_TRUE(fs::is_empty(at("victim")));
    EXPECT_EQ(read("outside/keep.txt"), "k");
    EXPECT_EQ(read("outside/sub/keep2.txt"), "k2");

    // A folder that is itself a link is refused, and its target stays whole.
    fs::create_symlink(at("outside"), at("linkedFolder"));
    EXPECT_FALSE(FileSystem::clearDirectory(wat("linkedFolder")));
    EXPECT_FALSE(FileSystem::removeDirectory(wat("linkedFolder")));
    EXPECT_EQ(read("outside/keep.txt"), "k");

    EXPECT_TRUE(FileSystem::removeDirectory(wat("outside")));
    EXPECT_FALSE(exists("outside"));
    // A missing folder is a failure, not an empty folder that needs no work.
    EXPECT_FALSE(FileSystem::clearDirectory(wat("missing")));
}

TEST_F(FileSystemFiles, ClearDirectoryOpensLockedFolders) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    write("v/sub/locked/x.txt", "x");
    // Mode 0000 prevents even listing the folder. Mode 0500 on its parent allows reading and
    // entering, but not removing entries.
    chmod(at("v/sub/locked").c_str(), 0000);
    chmod(at("v/sub").c_str(), 0500);
    // sub gets write permission again, locked gets its access back: both are cleared.
    EXPECT_TRUE(FileSystem::clearDirectory(wat("v")));
    EXPECT_TRUE(fs::is_empty(at("v")));
}

TEST_F(FileSystemFiles, RenameNeverReplacesUnlessAsked) {
    write("old.txt", "old");
    write("taken.txt", "taken");
    mkdirs("folder");
    // A refusal must leave both files as they were, so source and target are read again.
    EXPECT_FALSE(FileSystem::rename(wat("old.txt"), wat("taken.txt"), false));
    EXPECT_EQ(read("old.txt"), "old");
    EXPECT_EQ(read("taken.txt"), "taken");
    EXPECT_FALSE(FileSystem::rename(wat("old.txt"), wat("folder"), false));
    EXPECT_EQ(read("old.txt"), "old");

    EXPECT_TRUE(FileSystem::rename(wat("old.txt"), wat("taken.txt"), true));
    EXPECT_FALSE(exists("old.txt"));
    EXPECT_EQ(read("taken.txt"), "old");
    EXPECT_TRUE(FileSystem::rename(wat("taken.txt"), wat("free.txt"), false));
    EXPECT_EQ(read("free.txt"), "old");
    // Permission to replace does not help when there is nothing to rename.
    EXPECT_FALSE(FileSystem::rename(wat("missing.txt"), wat("other.txt"), true));
}

TEST_F(FileSystemFiles, RemoveFilesByWildcard) {
    write("t/a.tmp", "");
    write("t/keep.txt", "");
    write("t/sub/b.tmp", "");
    write("t/sub/deeper/c.tmp", "");
    write("t/sub/keep.dat", "");
    write("outside/o.tmp", "");
    fs::create_symlink(at("outside"), at("t/sub/link"));

    // Without the flag only the folder named in the path is searched, neither those below nor the
    // one above.
    EXPECT_TRUE(FileSystem::removeFiles(wat("t/sub/*.tmp"), false));
    EXPECT_FALSE(exists("t/sub/b.tmp"));
    EXPECT_TRUE(exists("t/sub/deeper/c.tmp"));
    EXPECT_TRUE(exists("t/a.tmp"));

    // The pattern applies to files, not to the folders on the way: sub does not match "*.tmp", yet
    // the search goes through it to c.tmp.
    EXPECT_TRUE(FileSystem::removeFiles(wat("t/*.tmp"), true));
    EXPECT_FALSE(exists("t/a.tmp"));
    EXPECT_FALSE(exists("t/sub/deeper/c.tmp"));
    EXPECT_TRUE(exists("t/keep.txt"));
    EXPECT_TRUE(exists("t/sub/keep.dat"));
    EXPECT_TRUE(exists("outside/o.tmp")) << "removed through a link";

    EXPECT_TRUE(FileSystem::removeFile(wat("t/keep.txt")));
    EXPECT_FALSE(FileSystem::removeFile(wat("t/keep.txt")));
    // removeFile refuses folders, so a wrong path cannot take a tree with it.
    EXPECT_FALSE(FileSystem::removeFile(wat("t/sub")));
}

TEST_F(FileSystemFiles, SaveFileReportsEveryFailure) {
    // The zero at the start shows that the length decides how much is written, not a terminator.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    // Missing parent folders are created on the way.
    EXPECT_TRUE(FileSystem::saveFile(bytes, wat("new/folders/f.bin")));
    // The length is given because the literal begins with a zero byte and would otherwise become
    // an empty string.
    EXPECT_EQ(read("new/folders/f.bin"), std::string("\0\1\2\xff", 4));
    EXPECT_TRUE(FileSystem::saveFile(std::string("short"), wat("new/folders/f.bin")));
    EXPECT_EQ(read("new/folders/f.bin"), "short");
    // A null pointer is allowed with length 0 and gives an empty file.
    EXPECT_TRUE(FileSystem::saveFile(nullptr, 0, wat("empty.bin")));
    EXPECT_EQ(fs::file_size(at("empty.bin")), 0u);

    write("plain", "x");
    EXPECT_FALSE(FileSystem::saveFile(std::string("x"), wat("plain/f.bin")));
    // The device accepts the open and refuses the write: that is a failure, not a saved file.
    if (fs::exists("/dev/full")) {
        // Buffered output may meet this error only when it is flushed, so the result of that step
        // must count as well.
        EXPECT_FALSE(FileSystem::saveFile(std::string("data"), u"/dev/full"));
    }
}

TEST_F(FileSystemFiles, TimesSizesAndPermissions) {
    write("f.txt", "12345");
    const std::uint64_t stamp = 133000000000000000ULL;  // a file time of 2022, 100 ns units
    FileSystem::setTimestamp(wat("f.txt"), stamp);
    EXPECT_EQ(FileSystem::getFileTime(wat("f.txt")), stamp);
    FileSystem::touch(wat("f.txt"));
    EXPECT_GT(FileSystem::getFileTime(wat("f.txt")), stamp);
    // Touching a missing file does not create it, unlike the shell command.
    FileSystem::touch(wat("never.txt"));
    EXPECT_FALSE(exists("never.txt"));
    // Time and size both report a missing file as 0, so a size of 0 alone does not tell it from an
    // empty one.
    EXPECT_EQ(FileSystem::getFileTime(wat("never.txt")), 0u);

    EXPECT_EQ(FileSystem::getFileSize(wat("f.txt")), 5u);
    EXPECT_EQ(FileSystem::getFileSize(wat("never.txt")), 0u);
    const int fd = ::open(at("f.txt").c_str(), O_RDONLY);
    EXPECT_EQ(FileSystem::getFileSize(fd), 5u);
    ::close(fd);
    EXPECT_EQ(FileSystem::getFileSize(-1), 0u);

    // The values 7, 8 and 9 show that a failed call leaves its output arguments alone.
    FileTime t{7, 8};
    std::uint32_t size = 9;
    EXPECT_FALSE(FileSystem::getFileInfo(wat("never.txt"), t, size));
    EXPECT_EQ(t.lowDateTime, 7u);
    EXPECT_EQ(t.highDateTime, 8u);
    EXPECT_EQ(size, 9u);

    // 5 GiB, sparse: only the low 32 bits of the size are stored.
    const int big = ::open(at("big.bin").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(ftruncate(big, 5LL << 30), 0);
    ::close(big);
    // Changing the length also sets a new last-write time, so the stamp is written after
    // ftruncate.
    FileSystem::setTimestamp(wat("big.bin"), stamp);
    EXPECT_TRUE(FileSystem::getFileInfo(wat("big.bin"), t, size));
    // 5 GiB is 0x140000000; its low 32 bits are 0x40000000, which is 1 GiB. The 64-bit getFileSize
    // below returns the full value.
    EXPECT_EQ(size, 1u << 30);
    EXPECT_EQ(FileSystem::uint64FromFileTime(t), stamp);
    EXPECT_EQ(FileSystem::getFileSize(wat("big.bin")), 5ULL << 30);

    const FileTime split = FileSystem::fileTimeFromUint64(0x0123456789abcdefULL);
    EXPECT_EQ(split.lowDateTime, 0x89abcdefu);
    EXPECT_EQ(split.highDateTime, 0x01234567u);

    chmod(at("f.txt").c_str(), 0444);
    EXPECT_TRUE(FileSystem::makeWritable(wat("f.txt")));
    struct stat st {};
    ASSERT_EQ(stat(at("f.txt").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    // A file that is writable already counts as success.
    EXPECT_TRUE(FileSystem::makeWritable(wat("f.txt")));
    EXPECT_FALSE(FileSystem::makeWritable(wat("never.txt")));
}

TEST_F(FileSystemFiles, ShowFileInExplorerPassesThePathAsOneArgument) {
    // A stand-in file manager that records its arguments.
    const std::string record = at("record.txt");
    // The script writes to a .part file and then renames it. The loop below waits for the final
    // name and so cannot read a half-written record.
    write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + ".part'\nmv '" + record +
                              ".part' '" + record + "'\n");
    chmod(at("bin/xdg-open").c_str(), 0755);
    // The folder of the script comes first, so its xdg-open is found before an installed one. The
    // other folders supply mv.
    const ScopedEnv path("PATH", at("bin") + ":/usr/bin:/bin");

    // Spaces, a semicolon, $( ) and backticks all mean something to a shell. If the path went
    // through one, it would be split or touch would create the PWNED files.
    const std::string folder = "we ird; $(touch PWNED) `touch PWNED2`";
    write(folder + "/shown.log", "x");
    const fs::path cwd = fs::current_path();
    // Stray files would be created in the current folder, which is now where the last checks look.
    fs::current_path(m_root);
    FileSystem::showFileInExplorer(w(folder + "/shown.log"));
    fs::current_path(cwd);

    // The file manager may still be running when the call returns. The loop waits at most 3000
    // times 10 ms, or 30 seconds, and stops as soon as the record appears.
    for (int i = 0; i < 3000 && !exists("record.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(exists("record.txt"));
    // One argument is expected, the full path of the folder, although a relative path of a file
    // was passed.
    EXPECT_EQ(read("record.txt"), "1\n" + at(folder) + "\n");
    EXPECT_FALSE(exists("PWNED"));
    EXPECT_FALSE(exists("PWNED2"));
}

}  // namespace
