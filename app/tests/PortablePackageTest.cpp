/*
 * Checks how an installation is turned into a portable package, first through
 * CreatePortablePackage and then through the frame's menu command. Each test starts from a small
 * fake installation on disk, described by the sources member, and compares the folder tree that
 * results. The tests cover the layout, the replacement of an earlier package, refused targets and
 * a missing source folder. The command test replaces the folder dialog and the file manager by
 * recorders, so it runs without a user.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/PortablePackage.h"
#include "platform/controls/FileDialog.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// An installation in a temporary folder: a program folder that holds other programs too, the
// shared data and the user's data.
class PortablePackageTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        test::WriteFile(m_temp / "inst/bin/vuna", "program");
        test::WriteFile(m_temp / "inst/bin/liborvik.so.0", "library");
        // The link has a relative target, so it still resolves when link and library are copied to
        // another folder together.
        fs::create_symlink("liborvik.so.0", m_temp / "inst/bin/liborvik.so");
        test::WriteFile(m_temp / "inst/bin/other-tool", "not ours");
        // The folder codepages is named encodings in the package, see kLayout.
        test::WriteFile(m_temp / "inst/share/codepages/cp1.txt", "table");
        test::WriteFile(m_temp / "inst/share/help/Files/index.html", "help");
        test::WriteFile(m_temp / "inst/share/redist/runtime.txt", "redist");
        test::WriteFile(m_temp / "inst/share/macros/common/code.cs", "code");
        test::WriteFile(m_temp / "home/data/vuna.cfg", "config");
        test::WriteFile(m_temp / "home/data/shared/local.cfg", "local");
        fs::create_directories(m_temp / "target");
        sources.programFolder = Orvik::fromUtf8(m_temp / "inst/bin");
        // Finds the program's files from the path of its executable; other-tool lies in the same
        // folder and must not be among them.
        sources.programFiles = FindProgramFiles(Orvik::fromUtf8(m_temp / "inst/bin/vuna"));
        sources.dataFolder = Orvik::fromUtf8(m_temp / "home/data");
        sources.commonDataFolder = Orvik::fromUtf8(m_temp / "inst/share");
    }
    void TearDown() override {
        // The hook set by the command test refers to locals of that test, so it must not outlive
        // it.
        plat::FileDialog::SetTestHook({});
        MainFrameFixture::TearDown();
    }

    // Every file below the folder, relative to it; links as "name -> target".
    static std::set<std::string> Listing(const std::string& folder) {
        std::set<std::string> out;
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string name = it->path().lexically_relative(folder).string();
            // Asked before is_regular_file, which follows links and would list a link to a file as
            // a plain file. Folders themselves are not listed, so an empty one goes unnoticed.
            if (it->is_symlink())
                out.insert(name + " -> " + fs::read_symlink(it->path()).string());
            else if (it->is_regular_file())
                out.insert(name);
        }
        return out;
    }

    PortableSources sources;
};

// The program files lie at the top, the user's data below data and the shared data below
// programdata. PORTABLE comes from no source file: it marks the folder as a package.
const std::set<std::string> kLayout = {
    "vuna",
    "PORTABLE",
    "liborvik.so -> liborvik.so.0",
    "liborvik.so.0",
    "data/vuna.cfg",
    "data/shared/local.cfg",
    "programdata/encodings/cp1.txt",
    "programdata/help/Files/index.html",
    "programdata/redist/runtime.txt",
    "programdata/macros/common/code.cs",
};

// Only the program's own files go along; an earlier package is replaced whole.
TEST_F(PortablePackageTest, LayoutOfThePackage) {
    std::set<std::string> names;
    for (const std::u16string& file : sources.programFiles)
        names.insert(fs::path(Orvik::toUtf8(file)).filename());
    EXPECT_TRUE(names.count("vuna") && names.count("liborvik.so") && names.count("liborvik.so.0"));
    EXPECT_FALSE(names.count("other-tool"));
    // The test program's own orvik is loaded too: one file of that name is taken.
    sources.programFiles = {Orvik::fromUtf8(m_temp / "inst/bin/vuna"),
                            Orvik::fromUtf8(m_temp / "inst/bin/liborvik.so"),
                            Orvik::fromUtf8(m_temp / "inst/bin/liborvik.so.0")};

    PortableOutcome outcome = CreatePortablePackage(sources, Orvik::fromUtf8(m_temp / "target"));
    EXPECT_EQ(outcome.refusal, u"");
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(Orvik::toUtf8(outcome.packageFolder), m_temp / "target/vuna_portable");
    EXPECT_EQ(Listing(m_temp / "target/vuna_portable"), kLayout);

    // The second run may replace the folder because the first one left PORTABLE in it. The stale
    // file must be gone afterwards, so the old package is not merely copied over.
    test::WriteFile(m_temp / "target/vuna_portable/stale.txt", "old");
    outcome = CreatePortablePackage(sources, Orvik::fromUtf8(m_temp / "target"));
    EXPECT_EQ(outcome.refusal, u"");
    EXPECT_EQ(Listing(m_temp / "target/vuna_portable"), kLayout);
}

// A target inside the installation or the data is refused, and so is a folder of that name that
// is no earlier package; nothing is touched then.
TEST_F(PortablePackageTest, RefusedTargets) {
    test::WriteFile(m_temp / "mine/vuna_portable/thesis.txt", "keep");
    // The first three lie in the program folder, the user's data and the shared data. The fourth
    // reaches the shared data through "..", so a comparison of the plain text of paths is not
    // enough. The last holds a vuna_portable without PORTABLE, which could be anybody's folder.
    const std::string cases[] = {m_temp / "inst/bin", m_temp / "home/data/shared", m_temp / "inst/share",
                                 m_temp / "inst/share/../share/help", m_temp / "mine"};
    for (const std::string& target : cases) {
        const PortableOutcome outcome = CreatePortablePackage(sources, Orvik::fromUtf8(target));
        EXPECT_NE(outcome.refusal, u"") << target;
        EXPECT_EQ(outcome.packageFolder, u"") << target;
        EXPECT_FALSE(fs::exists(target + "/vuna_portable/PORTABLE")) << target;
    }
    // The refused folder keeps its content: the check comes before anything is deleted.
    EXPECT_EQ(test::ReadFile(m_temp / "mine/vuna_portable/thesis.txt"), "keep");
}

// A missing folder of the shared data is named; the rest of the package is made.
TEST_F(PortablePackageTest, MissingRedistIsNamed) {
    fs::remove_all(m_temp / "inst/share/redist");
    const PortableOutcome outcome = CreatePortablePackage(sources, Orvik::fromUtf8(m_temp / "target"));
    // One entry for the missing folder as a whole, with its full source path. A failure is not a
    // refusal: the copy goes on with the other folders.
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(Orvik::toUtf8(outcome.failures[0]), m_temp / "inst/share/redist");
    EXPECT_TRUE(fs::exists(m_temp / "target/vuna_portable/programdata/help/Files/index.html"));
    EXPECT_TRUE(fs::exists(m_temp / "target/vuna_portable/programdata/macros/common/code.cs"));
}

// The command asks for the folder, names what is missing and shows the program in the file
// manager; a portable program does nothing.
TEST_F(PortablePackageTest, CommandFromTheFrame) {
    fs::remove_all(m_temp / "inst/share/redist");
    InstallPaths paths;
    paths.executablePath = Orvik::fromUtf8(m_temp / "inst/bin/vuna");
    paths.programFolder = sources.programFolder;
    paths.commonDataFolder = sources.commonDataFolder;
    paths.mainConfigFile = Orvik::fromUtf8(m_temp / "home/data/vuna.cfg");
    int asked = 0;
    // Stands in for the folder dialog: it counts the calls, picks the target folder and returns
    // true as if the user had confirmed.
    plat::FileDialog::SetTestHook(
        [&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
            ++asked;
            EXPECT_EQ(request.kind, plat::FileDialogRequest::Kind::Folder);
            answer.files = {Orvik::fromUtf8(m_temp / "target")};
            return true;
        });
    std::vector<std::u16string> shown;
    m_frame->SetFileManagerShower([&](const std::u16string& path) { shown.push_back(path); });
    Start();

    // The portable case runs first, while the target is still empty, so that the missing folder
    // proves that nothing was made.
    paths.portable = true;
    m_frame->SetPortablePackageSources(paths);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33081, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(fs::exists(m_temp / "target/vuna_portable"));

    paths.portable = false;
    m_frame->SetPortablePackageSources(paths);
    messages.clear();
    // SendMessage returns after the command has run, so its results can be checked right away.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33081, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(fs::exists(m_temp / "target/vuna_portable/PORTABLE"));
    EXPECT_TRUE(fs::exists(m_temp / "target/vuna_portable/vuna"));
    EXPECT_FALSE(fs::exists(m_temp / "target/vuna_portable/other-tool"));
    // A single message reports the missing folder, although the package was made and is shown.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(u"redist"), std::u16string::npos) << Orvik::toUtf8(messages[0].text);
    // The path handed over is the program inside the new package, not the package folder.
    EXPECT_EQ(shown, std::vector<std::u16string>{Orvik::fromUtf8(m_temp / "target/vuna_portable/vuna")});
}

}  // namespace
}  // namespace vuna
