#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include <sys/wait.h>

#include "config/ConfigFiles.h"
#include "app/MacroRuntime.h"
#include "automation/MacroFlags.h"
#include "config/AppConfigRoot.h"
#include "engine/CodePages.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Keys.h"
#include "toolkit/AppearanceManager.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

// The identity is the fixed base combined with the path's digest: the digest of "" is
// d41d8cd98f00b204e9800998ecf8427e, so the bytes show both the base's memory order and the
// combination. One path keeps its identity; another path gets another one.
TEST(TrayIdentity, BaseCombinedWithPathDigest) {
    const CMainFrame::TrayId empty = CMainFrame::TrayIdentity("");
    const CMainFrame::TrayId expected = {0x25 ^ 0xd4, 0xD5 ^ 0x1d, 0x1C ^ 0x8c, 0x93 ^ 0xd9,
                                         0x03 ^ 0x8f, 0x75 ^ 0x00, 0xA4 ^ 0xb2, 0x4A ^ 0x04,
                                         0x90 ^ 0xe9, 0x91 ^ 0x80, 0xC6 ^ 0x09, 0x9D ^ 0x98,
                                         0x9F ^ 0xec, 0xA0 ^ 0xf8, 0x62 ^ 0x42, 0x38 ^ 0x7e};
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(CMainFrame::TrayIdentity("/opt/vuna/bin/vuna"), CMainFrame::TrayIdentity("/opt/vuna/bin/vuna"));
    EXPECT_NE(CMainFrame::TrayIdentity("/opt/vuna/bin/vuna"),
              CMainFrame::TrayIdentity("/home/u/vuna/bin/vuna"));
}

// A configuration from an older release gets the note; 1.2.0, releases after 1.2.2270, a fresh
// configuration and a start that runs macros do not.
TEST(UpdateNote, StoredVersionsAndMacros) {
    constexpr int32_t v = 1 << 24 | 2 << 16;
    struct Case {
        int32_t stored;
        bool macros;
        bool shown;
    };
    const Case cases[] = {
        {v + 1000, false, true}, {v + 1000, true, false}, {v + 2270, false, true}, {v + 2271, false, false},
        {v, false, false},       {0, false, false},       {v - 1, false, true},    {2 << 24, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::ShowsUpdateNote(c.stored, c.macros), c.shown)
            << c.stored << " macros " << c.macros;
}

class MainFrameStartupTest : public test::MainFrameFixture {
protected:
    void TearDown() override {
        test::MainFrameFixture::TearDown();
        MacroRuntime::SetRunner({});
        ::FileSystem::setTempFolder(m_tempBefore);
        ::FileSystem::setNetworkDrives(u"");
        ::unsetenv("VUNA_STARTUP_TMP");
    }

    // Starts over with other folders (the fixture's run began with its own).
    void UsePaths(const InstallPaths& paths) {
        m_run.End();
        m_paths = paths;
        m_run.Begin(m_paths);
        if (CIAppConfig config = config::GetAppConfigRoot(); config.get())
            config.setAutoDetectTimePatterns(false);
    }

    CIAppConfig Config() { return config::GetAppConfigRoot(); }

    // The frame's start-up folders from the fixture's paths.
    void UseFolders(const InstallPaths& paths) {
        m_frame->SetStartupFolders({paths.executablePath, paths.programFolder, paths.encodingsFolder,
                                    paths.userDataFolder, paths.portable, paths.mainConfigFile,
                                    paths.localConfigFile});
    }

    std::u16string m_tempBefore = ::FileSystem::getTempFolder();
};

// The title names the user; the tray icon is added with the identity of the program's path and
// the registered callback message; timers 3, 7 and 8 run with their periods, 8 from the shared
// configuration's reload time in minutes.
TEST_F(MainFrameStartupTest, TitleTrayAndTimers) {
    CIAppConfig config = Config();
    ASSERT_TRUE(config.get());
    CISharedConfig shared(config.get()->GetSharedConfig(), false);
    if (shared.get()) shared.setReloadTimeout(5);
    UseFolders(m_paths);
    Start();

    struct passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(plat::GetWindowText(m_frame->GetHwnd()), u"Vuna - " + Orvik::fromUtf8(entry->pw_name));

    EXPECT_EQ(m_frame->TrayIconIdentity(), CMainFrame::TrayIdentity(Orvik::toUtf8(m_paths.executablePath)));
    EXPECT_EQ(m_frame->TrayCallbackMessage(), plat::RegisterWindowMessage(u"CMainFrame::TrayIcon"));
    EXPECT_TRUE(m_frame->Tray().IsAdded());
    EXPECT_EQ(m_frame->InstallLocation(), m_paths.programFolder);

    EXPECT_EQ(m_frame->FrameTimerPeriod(3), 1000);
    EXPECT_EQ(m_frame->FrameTimerPeriod(7), 5000);
    EXPECT_EQ(m_frame->FrameTimerPeriod(8), (shared.get() ? 5 : 120) * 60000);

    // The two favorites submenus show their icons.
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    EXPECT_EQ(appearance.FindImageForText(u"Open Fa&vorite files"), appearance.GetImageIndex(10322));
    EXPECT_EQ(appearance.FindImageForText(u"Favorite s&ets"), appearance.GetImageIndex(10359));
}

// Every code page of the encodings folder is listed by name in the order of the names, the i-th
// at 32910 + i, and the placeholder is gone; the display list is the loaded one.
TEST_F(MainFrameStartupTest, EncodingMenuListsEveryCodePage) {
    InstallPaths paths = m_paths;
    paths.encodingsFolder = Orvik::fromUtf8(m_temp / "encodings");
    // Twelve tables: more than the ten ids the commands act on.
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "cp%02d.txt", i);
        test::WriteFile(m_temp / ("encodings/" + std::string(name)),
                        "# Name: Page " + std::string(1, char('A' + i)) + "\n0x41\t0x0042\t# B\n");
    }
    UsePaths(paths);
    UseFolders(paths);
    Start();

    const std::vector<std::u16string> names = GetCodePageNames();
    ASSERT_EQ(names.size(), 13u) << "UTF8 and the twelve tables";
    plat::HMenu menu = m_frame->Menu();
    EXPECT_EQ(plat::GetMenuString(menu, 32909, plat::MF_BYCOMMAND), u"");
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(plat::GetMenuString(menu, uint32_t(CMainFrame::kFirstEncodingId + i), plat::MF_BYCOMMAND),
                  names[i])
            << i;
}

// The configured temporary folder is taken when it expands to an existing folder; an unset
// variable, a missing folder or a portable installation keep the library's own one. The mirrored
// drives are applied in every case.
TEST_F(MainFrameStartupTest, TemporaryFolderAndNetworkDrives) {
    const std::string chosen = m_temp / "chosen-tmp";
    std::filesystem::create_directories(chosen);
    ::setenv("VUNA_STARTUP_TMP", chosen.c_str(), 1);
    struct Case {
        const char16_t* tempPath;
        bool portable;
        bool taken;
    };
    const Case cases[] = {
        {u"%VUNA_STARTUP_TMP%", false, true},     {u"%vuna_startup_tmp%", false, true},
        {u"%VUNA_STARTUP_TMP%", true, false},     {u"%VUNA_STARTUP_UNSET%", false, false},
        {u"%VUNA_STARTUP_TMP%/no", false, false}, {u"%VUNA_STARTUP_TMP", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.tempPath));
        ::FileSystem::setTempFolder(m_tempBefore);
        InstallPaths paths = m_paths;
        paths.portable = c.portable;
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        UsePaths(paths);
        CIAppConfig config = Config();
        config.setTempPath(c.tempPath);
        config.setMirrorDrives(Orvik::fromUtf8(m_temp / "mnt").c_str());
        UseFolders(paths);
        Start();
        const std::u16string expected = c.taken ? Orvik::fromUtf8(chosen) : m_tempBefore;
        EXPECT_EQ(::FileSystem::getTempFolder(), expected);
        EXPECT_TRUE(::FileSystem::isNetworkPath(Orvik::fromUtf8(m_temp / "mnt/x.log")));
    }
}

// The update note follows the stored version and is left out when macros run; the macros of the
// command line run in their order once the start counts as done.
TEST_F(MainFrameStartupTest, UpdateNoteAndCommandLineMacros) {
    constexpr int32_t v = 1 << 24 | 2 << 16;
    struct Case {
        int32_t stored;
        std::vector<std::u16string> arguments;
        bool note;
        std::vector<std::u16string> macros;
    };
    const Case cases[] = {
        {v + 1000, {}, true, {}},
        {v + 1000, {u"/Macro", u"a,b"}, false, {u"a", u"b"}},
        {v, {}, false, {}},
        {v + 2271, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        UsePaths(m_paths);
        Config().setStoringVersion(c.stored);
        int notes = 0;
        m_frame->SetUpdateNoteShower([&] {
            EXPECT_FALSE(m_frame->StartupDone());
            ++notes;
        });
        std::vector<std::u16string> ran;
        MacroRuntime::SetRunner([&](const std::u16string& name) {
            EXPECT_TRUE(m_frame->StartupDone()) << "macro " << Orvik::toUtf8(name);
            ran.push_back(name);
        });
        Start(c.arguments);
        EXPECT_EQ(notes, c.note ? 1 : 0);
        EXPECT_EQ(ran, c.macros);
        MacroRuntime::SetRunner({});
    }
}

// The start cleans the user data folder's temporary-file list when the setting asks for it.
TEST_F(MainFrameStartupTest, StartCleansTheTemporaryFileList) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const bool autoClean : {true, false}) {
        SCOPED_TRACE(autoClean);
        const std::string left = m_temp / "left.tmp";
        test::WriteFile(left, "x");
        {
            config::ConfigFiles::File file = config::ConfigFiles::load(
                Orvik::fromUtf8(m_temp / "user/tmpfiles.cfg"), TempStorage::kTypeId);
            const CITempStorage root(file.base->getRoot(), false);
            ASSERT_TRUE(root.get());
            root.get()->ClearTempFile();
            TempFileEntry* entry = root.get()->AddNewTempFile();
            entry->SetPath(Orvik::fromUtf8(left).c_str());
            entry->SetProcessId(uint32_t(child));
            entry->Release();
            ASSERT_TRUE(config::ConfigFiles::save(file));
        }
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        UsePaths(m_paths);
        Config().setAutoCleanTempFiles(autoClean);
        UseFolders(m_paths);
        Start();
        EXPECT_EQ(std::filesystem::exists(left), !autoClean);
    }
}

// "/TRACELEVEL" sets the debug log's level; "/RMDIR" removes a folder once, refuses a parent of
// the home folder, and the frame forgets the path either way.
TEST_F(MainFrameStartupTest, TraceLevelAndRemoveFolderSwitches) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel levelBefore = log.getLevel();
    const char* homeBefore = std::getenv("HOME");
    const std::string savedHome = homeBefore ? homeBefore : "";
    const std::string home = m_temp / "home";
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    test::WriteFile(m_temp / "old/inner/file.txt", "x");
    struct Case {
        std::string folder;
        bool removed;
    };
    const Case cases[] = {{m_temp / "old", true}, {m_temp.Path(), false}, {home, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        UsePaths(m_paths);
        UseFolders(m_paths);
        Start({u"/TRACELEVEL", u"error", u"/RMDIR", Orvik::fromUtf8(c.folder)});
        EXPECT_EQ(log.getLevel(), Orvik::eMessageLevel(1));
        EXPECT_EQ(std::filesystem::exists(c.folder), !c.removed);
        EXPECT_TRUE(m_frame->CommandLine().folderToRemove.empty());
    }
    EXPECT_TRUE(std::filesystem::exists(home));
    log.setLevel(levelBefore);
    if (homeBefore)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// "/SCRIPTLOGGING" turns the automation's call traces on during the deferred start-up; the
// frame's flags are the very objects whose addresses the bridges receive.
TEST_F(MainFrameStartupTest, ScriptLoggingSwitchSetsTheAutomationFlag) {
    EXPECT_EQ(&MacroRuntime::AutomationLogging(), &MacroFlags::Logging());
    EXPECT_EQ(&MacroRuntime::StopRequested(), &MacroFlags::Stop());
    EXPECT_EQ(&MacroRuntime::CallInProgress(), &MacroFlags::CallInProgress());
    EXPECT_EQ(&MacroRuntime::MessageBoxesDisabled(), &MacroFlags::MessageBoxesDisabled());
    for (const bool logging : {false, true}) {
        SCOPED_TRACE(logging);
        MacroFlags::Logging() = false;
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        UsePaths(m_paths);
        UseFolders(m_paths);
        Start(logging ? std::vector<std::u16string>{u"/SCRIPTLOGGING"} : std::vector<std::u16string>{});
        EXPECT_EQ(MacroFlags::Logging().load(), logging);
    }
    MacroFlags::Logging() = false;
}

}  // namespace
}  // namespace vuna

namespace vuna {
namespace {

// The panes that exist are registered with their kinds, in the order of registration; a window
// that is no pane has none.
TEST_F(MainFrameStartupTest, PanesAreRegisteredWithTheirKinds) {
    Start();
    std::vector<int32_t> kinds;
    for (const CMainFrame::PaneRegistryEntry& entry : m_frame->PaneRegistry()) {
        kinds.push_back(entry.kind);
        EXPECT_TRUE(entry.text.empty());
        EXPECT_EQ(entry.value, 0);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{3, 4, 7, 6, 5}));
    EXPECT_EQ(m_frame->RegisteredPaneKind(m_frame->FindPane().GetHwnd()), 3);
    EXPECT_EQ(m_frame->RegisteredPaneKind(m_frame->MacroPane().GetHwnd()), 4);
    EXPECT_EQ(m_frame->RegisteredPaneKind(m_frame->OutputPane().GetHwnd()), 5);
    EXPECT_EQ(m_frame->RegisteredPaneKind(m_frame->ValuePane().GetHwnd()), 6);
    EXPECT_EQ(m_frame->RegisteredPaneKind(m_frame->GetHwnd()), -1);
    EXPECT_EQ(m_frame->RegisteredPaneKind({}), -1);
}

}  // namespace
}  // namespace vuna

namespace vuna {
namespace {

// Left and right Alt with left Ctrl held at the start suppress the macros and put the two
// settings back; with DisableAutomation nothing is loaded and the keys change nothing.
TEST_F(MainFrameStartupTest, SafeStartByKeysHeldAtStart) {
    struct Case {
        std::vector<uint32_t> held;
        bool disabled;
        bool suppressed;
        bool settingsBack;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{plat::VK_LMENU, plat::VK_RMENU, plat::VK_LCONTROL}, false, true, true},
        {{plat::VK_LMENU, plat::VK_LCONTROL}, false, false, false},
        {{plat::VK_RMENU, plat::VK_LCONTROL}, false, false, false},
        {{plat::VK_LMENU, plat::VK_RMENU}, false, false, false},
        {{plat::VK_LMENU, plat::VK_RMENU, plat::VK_LCONTROL}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held.size() << " keys, disabled " << c.disabled);
        CIAppConfig config = Config();
        ASSERT_TRUE(config.get());
        config.setBufferSize(8192);
        config.setUpdateInterval(1000);
        config.setDisableAutomation(c.disabled);
        plat::ResetKeyState();
        for (const uint32_t vk : c.held) plat::SetKeyDown(vk, true);
        m_frame = std::make_unique<CMainFrame>();
        Start();
        plat::ResetKeyState();
        EXPECT_EQ(m_frame->MacrosSuppressed(), c.suppressed);
        EXPECT_EQ(config.getBufferSize(), c.settingsBack ? 2048 : 8192);
        EXPECT_EQ(config.getUpdateInterval(), c.settingsBack ? 250 : 1000);
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
    }
}

}  // namespace
}  // namespace vuna
