/*
 * Checks how the program's folders follow from the executable's path and the environment, and how
 * the main configuration file is created, loaded, recovered and saved. The path tests set
 * variables first and then compute a fresh InstallPaths, so each result depends only on the
 * environment at that moment. The configuration tests fill in just the user and common data
 * folders by hand and let LoadConfiguration publish its result as the process-wide root, which
 * they read back. Message boxes are caught by a hook, so their wording and number can be compared.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "app/InstallPaths.h"
#include "app/StartupConfiguration.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "orvik/ConfigObject.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"

namespace vuna {
namespace {

using test::ScopedEnv;

std::string U8(const std::u16string& s) { return Orvik::toUtf8(s); }

// A home, configuration and cache folder of the test's own, and no portable switch.
class InstallPathsTest : public ::testing::Test {
protected:
    // Has to stay the first member: the initialisers below build their values from it, and members
    // are initialised in declaration order. Being destroyed in reverse order, the folder also
    // outlives the variables that point into it.
    test::TempFolder m_temp;
    ScopedEnv m_home{"HOME", m_temp / "home"};
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_temp / "config"};
    ScopedEnv m_cache{"XDG_CACHE_HOME", m_temp / "cache"};
    // An empty optional stands for an unset variable, so a value in the developer's own shell
    // can't switch the tests to portable mode or another library folder.
    ScopedEnv m_portable{"VUNAPORTABLE", std::nullopt};
    ScopedEnv m_libraries{"VUNA_LIBRARY_FOLDER", std::nullopt};

    // The environment is read during this call, so a test has to set its variables beforehand. The
    // executable need not exist; most tests pass a path they never create.
    InstallPaths Setup(const std::string& executable) {
        InstallPaths paths;
        SetupInstallPaths(paths, Orvik::fromUtf8(executable));
        return paths;
    }
};

TEST_F(InstallPathsTest, InstalledProgramUsesTheXdgFoldersAndTheSharedDataBesideBin) {
    // Written before Setup because Setup itself does the copying; the same content is looked for
    // in the user's macro folder further down.
    test::WriteFile(m_temp / "prefix/share/vuna/macros/common/code.cs", "// shipped");
    const InstallPaths p = Setup(m_temp / "prefix/bin/vuna");
    const std::string share = m_temp / "prefix/share/vuna";
    const std::string user = m_temp / "config/vuna";
    EXPECT_FALSE(p.portable);
    EXPECT_EQ(U8(p.executablePath), m_temp / "prefix/bin/vuna");
    EXPECT_EQ(U8(p.programFolder), m_temp / "prefix/bin");
    EXPECT_EQ(U8(p.userDataFolder), user);
    EXPECT_EQ(U8(p.commonDataFolder), share);
    EXPECT_EQ(U8(p.macroFolder), user + "/macros");
    EXPECT_EQ(U8(p.commonMacroCodeFile), user + "/macros/common/code.cs");
    EXPECT_EQ(U8(p.sharedFolder), user + "/shared");
    EXPECT_EQ(U8(p.helpFolder), share + "/help");
    EXPECT_EQ(U8(p.mainConfigFile), user + "/vuna.cfg");
    EXPECT_EQ(U8(p.localConfigFile), user + "/shared/local.cfg");
    EXPECT_EQ(U8(p.userUploadFile), user + "/user.bin");
    EXPECT_EQ(U8(p.tempFilesList), user + "/tmpfiles.cfg");
    EXPECT_EQ(U8(p.encodingsFolder), share + "/codepages");
    EXPECT_EQ(U8(p.cacheFolder), m_temp / "cache/vuna/lineinfo");
    EXPECT_EQ(test::ReadFile(user + "/macros/common/code.cs"), "// shipped")
        << "the first start copies the macros";

    // Another layout takes the data folder the build names; never one relative to the program.
    const InstallPaths dev = Setup(m_temp / "build/tools/vuna");
    // A leading slash means an absolute path.
    EXPECT_EQ(dev.commonDataFolder.front(), u'/');
    // With a start position of 0, rfind returns 0 only if the text begins with the build folder,
    // so anything else proves the data folder lies outside it.
    EXPECT_NE(U8(dev.commonDataFolder).rfind(m_temp / "build", 0), 0u);
}

// The .NET bridge loads its libraries from here by absolute path only: never a folder relative to
// the working folder, and a test run may name its own.
TEST_F(InstallPathsTest, TheLibrariesLieBesideBinUnlessTheEnvironmentNamesTheirFolder) {
    // The CRLF line ends matter: the copy is compared byte for byte, so a conversion on the way
    // would show.
    test::WriteFile(m_temp / "prefix/share/vuna/macros/Samples.vbs", "Sub Sample\r\nEnd Sub\r\n");
    const InstallPaths p = Setup(m_temp / "prefix/bin/vuna");
    EXPECT_EQ(U8(p.libraryFolder), m_temp / "prefix/lib");
    EXPECT_EQ(test::ReadFile(U8(p.macroFolder) + "/Samples.vbs"), "Sub Sample\r\nEnd Sub\r\n");
    // The trailing slash is deliberate: "stubs/" has to come out as "stubs", so that file names
    // can be joined to the folder in the same way as to the others.
    ScopedEnv own{"VUNA_LIBRARY_FOLDER", m_temp / "stubs/"};
    EXPECT_EQ(U8(Setup(m_temp / "prefix/bin/vuna").libraryFolder), m_temp / "stubs");
}

TEST_F(InstallPathsTest, PortableByMarkerFileOrExactEnvironmentValue) {
    struct Case {
        bool marker;
        std::optional<std::string> variable;
        bool portable;
    };
    // "TRUE" and "1" must leave the program installed, since only the exact lower-case "true"
    // counts. The marker file is enough without the variable.
    const Case cases[] = {
        {true, std::nullopt, true}, {false, "true", true},        {false, "TRUE", false},
        {false, "1", false},        {false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable.value_or("unset") + (c.marker ? " with PORTABLE" : ""));
        const std::string program = m_temp / "portable";
        // The cases share one folder, so the PORTABLE file of the first case would make the later
        // ones portable if it were left there.
        std::filesystem::remove_all(program);
        test::WriteFile(program + "/vuna", "");
        if (c.marker) test::WriteFile(program + "/PORTABLE", "");
        ScopedEnv variable("VUNAPORTABLE", c.variable);
        const InstallPaths p = Setup(program + "/vuna");
        EXPECT_EQ(p.portable, c.portable);
        if (!p.portable) continue;
        EXPECT_EQ(U8(p.userDataFolder), program + "/data");
        EXPECT_EQ(U8(p.commonDataFolder), program + "/programdata");
        // Portable macros lie under the common data folder, whereas an installed program keeps
        // them under the user's folder.
        EXPECT_EQ(U8(p.macroFolder), program + "/programdata/macros");
        EXPECT_EQ(U8(p.sharedFolder), program + "/programdata/shared");
        EXPECT_EQ(U8(p.helpFolder), program + "/programdata/help");
        EXPECT_EQ(U8(p.encodingsFolder), program + "/programdata/encodings");
        EXPECT_EQ(U8(p.mainConfigFile), program + "/data/vuna.cfg");
        EXPECT_EQ(U8(p.localConfigFile), program + "/programdata/shared/local.cfg");
        // Portable mode has no cache folder at all, even though the fixture sets XDG_CACHE_HOME.
        EXPECT_TRUE(p.cacheFolder.empty());
    }
}

TEST_F(InstallPathsTest, MissingOrRelativeVariablesFallBackUnderHome) {
    for (const std::optional<std::string>& value :
         {std::optional<std::string>{}, std::optional<std::string>{"rel"}}) {
        // These hide the fixture's absolute values for one round. Unset and "rel" must give the
        // same result, so a relative value is ignored and not resolved against the working folder.
        ScopedEnv config("XDG_CONFIG_HOME", value);
        ScopedEnv cache("XDG_CACHE_HOME", value);
        const InstallPaths p = Setup(m_temp / "prefix/bin/vuna");
        EXPECT_EQ(U8(p.userDataFolder), m_temp / "home/.config/vuna");
        EXPECT_EQ(U8(p.cacheFolder), m_temp / "home/.cache/vuna/lineinfo");
    }
}

TEST(GetEnvironmentString, LongerThan4095UnitsIsEmpty) {
    struct Case {
        std::optional<std::string> value;
        std::u16string expected;
    };
    // The limit is tested on both sides: 4095 characters come back whole, while 4096 give an empty
    // string and not a shortened one. The two bytes C3 A4 become the single unit U+00E4, which
    // shows that the value is decoded as UTF-8.
    const Case cases[] = {
        {std::string(4095, 'v'), std::u16string(4095, u'v')},
        {std::string(4096, 'v'), u""},
        {std::string("\xc3\xa4"), u"\u00e4"},
        {std::nullopt, u""},
    };
    for (const Case& c : cases) {
        ScopedEnv variable("VUNA_TEST_VARIABLE", c.value);
        EXPECT_EQ(GetEnvironmentString(u"VUNA_TEST_VARIABLE"), c.expected);
    }
}

// The configuration of a user data folder of the test's own, with a template beside the program.
class StartupConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_paths.userDataFolder = Orvik::fromUtf8(m_temp / "user");
        m_paths.commonDataFolder = Orvik::fromUtf8(m_temp / "share");
        m_main = m_temp / "user/vuna.cfg";
        // The hook captures this fixture, so TearDown has to put the previous one back before the
        // object goes. Text and caption arrive as views and are copied, because the tests read
        // them after the call has ended.
        m_previousHook = plat::SetMessageBoxHook(
            [this](plat::Hwnd owner, std::u16string_view text, std::u16string_view caption, uint32_t type) {
                m_boxes.push_back({owner, std::u16string(text), std::u16string(caption), type});
                return 1;
            });
    }
    void TearDown() override {
        plat::SetMessageBoxHook(m_previousHook);
        // The root is shared by the whole process; without this the next test would start with the
        // configuration of this one.
        config::SetAppConfigRoot(nullptr);
    }

    // Writes a configuration file whose settings change sets.
    void WriteConfiguration(const std::string& path, const std::function<void(CIAppConfig&)>& change) {
        // The path may name a file that doesn't exist yet; the tests use this to make both the
        // template and the main file from nothing.
        config::ConfigFiles::File file = config::ConfigFiles::load(Orvik::fromUtf8(path), AppConfig::kTypeId);
        CIAppConfig root(file.base->getRoot(), false);
        change(root);
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(config::ConfigFiles::save(file));
    }

    struct Box {
        plat::Hwnd owner;
        std::u16string text;
        std::u16string caption;
        uint32_t type;
    };
    test::TempFolder m_temp;
    InstallPaths m_paths;
    std::string m_main;
    std::vector<Box> m_boxes;
    plat::MessageBoxHook m_previousHook;
};

TEST_F(StartupConfigurationTest, MissingFileIsMadeFromTheTemplate) {
    // 77 differs from the default of 10000, so finding it later proves that the values came from
    // the template.
    WriteConfiguration(m_temp / "share/Default.cfg", [](CIAppConfig& c) { c.setFilterLineCount(77); });
    const config::ConfigFiles::File file = LoadConfiguration(m_paths);
    EXPECT_EQ(file.outcome, config::ConfigFiles::Outcome::Created);
    EXPECT_TRUE(std::filesystem::exists(m_main));
    EXPECT_EQ(config::GetAppConfigRoot().getFilterLineCount(), 77);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(StartupConfigurationTest, DamagedFileIsKeptAsBackupAndReportedOnce) {
    // The elements are never closed and control bytes follow, so the text can't be parsed as XML.
    // The backup must still hold exactly these bytes.
    const std::string damaged = "<Root Type=\"6\"><AppConfig>\x01\x02 no end";
    test::WriteFile(m_main, damaged);
    const config::ConfigFiles::File file = LoadConfiguration(m_paths);
    EXPECT_EQ(file.outcome, config::ConfigFiles::Outcome::Recovered);
    ASSERT_FALSE(file.backupPath.empty());
    EXPECT_EQ(test::ReadFile(Orvik::toUtf8(file.backupPath)), damaged);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].owner, plat::Hwnd{});
    EXPECT_EQ(m_boxes[0].caption, u"Configuration file load error");
    EXPECT_EQ(m_boxes[0].text,
              u"The configuration file\r\n" + Orvik::fromUtf8(m_main) +
                  u"\r\ncan not be loaded.\r\nAll application settings are reset to default values!"
                  u"\r\nThe file is kept as\r\n" +
                  file.backupPath);
    EXPECT_EQ(m_boxes[0].type, plat::MB_ICONWARNING);
    EXPECT_EQ(config::GetAppConfigRoot().getFilterLineCount(), 10000) << "the defaults";
}

TEST_F(StartupConfigurationTest, DebugMessagesAreOffAfterLoadAndTheEndSavesOnce) {
    WriteConfiguration(m_main, [](CIAppConfig& c) {
        c.setShowDebugMessages(true);
        c.setFilterLineCount(5);
    });
    const config::ConfigFiles::File file = LoadConfiguration(m_paths);
    EXPECT_EQ(file.outcome, config::ConfigFiles::Outcome::Loaded);
    CIAppConfig root = config::GetAppConfigRoot();
    // The file says true, yet the loaded value is false. The 5 checked next shows that the file
    // was really read and not replaced by defaults.
    EXPECT_FALSE(root.getShowDebugMessages());
    EXPECT_EQ(root.getFilterLineCount(), 5);

    // The root and the file share the same settings: a change made through the root is what
    // SaveConfiguration writes, as the 6 read back from disk shows.
    root.setFilterLineCount(6);
    EXPECT_TRUE(SaveConfiguration(file));
    {
        config::ConfigFiles::File again =
            config::ConfigFiles::load(Orvik::fromUtf8(m_main), AppConfig::kTypeId);
        EXPECT_EQ(again.outcome, config::ConfigFiles::Outcome::Loaded);
        EXPECT_EQ(CIAppConfig(again.base->getRoot(), false).getFilterLineCount(), 6);
    }

    // A folder that became a file: the save fails and says so.
    std::filesystem::remove_all(m_temp / "user");
    // The configuration's parent folder is now a plain file, so its path can't be opened for
    // writing.
    test::WriteFile(m_temp / "user", "not a folder");
    testing::internal::CaptureStderr();
    // Emptied so that the count below covers the failing save alone.
    m_boxes.clear();
    EXPECT_FALSE(SaveConfiguration(file));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not saved"), std::string::npos);
    // Also on screen, naming the file: at exit nobody reads stderr.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, u"Configuration file save error");
    EXPECT_EQ(m_boxes[0].text, u"The configuration file\r\n" + Orvik::fromUtf8(m_main) +
                                   u"\r\ncan not be saved: the file could not be written.\r\n"
                                   u"The settings of this session are lost!");
    EXPECT_EQ(m_boxes[0].type, plat::MB_ICONWARNING);
}

}  // namespace
}  // namespace vuna
