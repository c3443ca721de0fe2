#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "MainFrameSupport.h"
#include "app/MacroRuntime.h"
#include "automation/SettingsImpl.h"
#include "config/ConfigFiles.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerSharedConfig = 8;
constexpr int32_t kMinute = 60000;
// What the preferences send when neither the shared menu nor the reload timeout changed.
constexpr uint32_t kPreferencesWord = 0x5E;

// A pane that records the words of changed settings it is told.
class SettingsRecorder : public plat::Window {
public:
    std::vector<plat::WParam> words;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != UpdateViewSettingsMessageId()) return false;
        words.push_back(wParam);
        result = 1;
        return true;
    }
};

class MainFrameChangedSettingsTest : public test::MainFrameFixture {
protected:
    void TearDown() override {
        MainFrameFixture::TearDown();
        MacroRuntime::SetEngine({});
        MacroRuntime::SetRunner({});
    }

    CIAppConfig Config() { return config::GetAppConfigRoot(); }

    void SetReloadTimeout(int minutes) {
        CISharedConfig shared(Config().get()->GetSharedConfig(), false);
        ASSERT_TRUE(shared.get());
        shared.setReloadTimeout(minutes);
    }

    void Update(plat::WParam word, plat::LParam now) {
        plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"UpdateAllViews"), word, now);
        plat::test::Drain();
    }

    std::vector<std::u16string> TopLevel() {
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < plat::GetMenuItemCount(m_frame->Menu()); ++i)
            texts.push_back(plat::GetMenuString(m_frame->Menu(), uint32_t(i), plat::MF_BYPOSITION));
        return texts;
    }
    std::vector<std::u16string> SharedItems() {
        std::vector<std::u16string> texts;
        const plat::HMenu popup = plat::GetSubMenu(m_frame->Menu(), 9);
        for (int32_t i = 0; popup && i < plat::GetMenuItemCount(popup); ++i)
            texts.push_back(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
        return texts;
    }
};

// The shared popup is rebuilt from the changed configuration only when the word says the shared
// menu changed ("all" included), and stays one popup before "&Help".
TEST_F(MainFrameChangedSettingsTest, SharedMenuFollowsAChangedConfigurationWithItsBit) {
    Start();
    const std::vector<std::u16string> plain = TopLevel();
    ASSERT_EQ(plain.back(), u"&Help");
    struct Case {
        plat::WParam word;
        plat::LParam now;
        std::u16string item;
        bool rebuilt;
    };
    const Case cases[] = {
        {CMainFrame::kChangedSharedMenu, 1, u"first", true},
        {kPreferencesWord, 1, u"second", false},
        {kPreferencesWord | CMainFrame::kChangedSharedMenu, 1, u"third", true},
        {CMainFrame::kChangedReloadTimeout, 1, u"fourth", false},
        {0, 1, u"fifth", true},
        {CMainFrame::kChangedSharedMenu, 0, u"sixth", true},
    };
    std::u16string shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << (c.now ? " now" : " deferred"));
        test::SetSharedMenu(u"Team", {{c.item, u"Macros." + c.item}});
        Update(c.word, c.now);
        if (!c.now) plat::test::Clock().Advance(100);
        if (c.rebuilt) shown = c.item;
        std::vector<std::u16string> want = plain;
        want.insert(want.end() - 1, u"Team");
        EXPECT_EQ(TopLevel(), want);
        EXPECT_EQ(SharedItems(), std::vector<std::u16string>{shown});
        EXPECT_EQ(m_frame->ChangedSettings(), 0u) << "the word is cleared once applied";
    }
    // A merge of the shared gallery marks its bit; an update of another kind still rebuilds.
    test::SetSharedMenu(u"Team", {{u"merged", u"Macros.merged"}});
    m_frame->MarkChangedSettings(CMainFrame::kChangedSharedMenu);
    Update(0x40, 1);
    EXPECT_EQ(SharedItems(), std::vector<std::u16string>{u"merged"});
    test::SetSharedMenu(u"Team", {});
    Update(CMainFrame::kChangedSharedMenu, 1);
    EXPECT_EQ(TopLevel(), plain) << "no entries, no popup";
}

// Timer 8 takes a changed reload timeout only with its bit; an unchanged one keeps the timer
// running, and no timeout stops it.
TEST_F(MainFrameChangedSettingsTest, ReloadTimeoutRepeatsTimer8) {
    SetReloadTimeout(120);
    Start();
    ASSERT_EQ(m_frame->FrameTimerPeriod(kTimerSharedConfig), 120 * kMinute);
    struct Case {
        int minutes;
        plat::WParam word;
        int32_t period;
    };
    const Case cases[] = {
        {30, kPreferencesWord, 120 * kMinute},
        {30, CMainFrame::kChangedReloadTimeout, 30 * kMinute},
        {30, CMainFrame::kChangedReloadTimeout, 30 * kMinute},
        {45, 0, 45 * kMinute},
        {0, CMainFrame::kChangedReloadTimeout, -1},
        {100000, CMainFrame::kChangedReloadTimeout, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " minutes, word " << std::hex << c.word);
        SetReloadTimeout(c.minutes);
        Update(c.word, 1);
        EXPECT_EQ(m_frame->FrameTimerPeriod(kTimerSharedConfig), c.period);
    }
}

// Panes and views are told the word itself; "all" reaches them as -1, which makes a view take
// the tool-bar setting again.
TEST_F(MainFrameChangedSettingsTest, PanesAndViewsAreToldTheWord) {
    Start();
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("a.log", 20)));
    ASSERT_TRUE(view);
    plat::test::Drain();
    ASSERT_TRUE(view->GetToolbarWindow());
    SettingsRecorder pane;
    ASSERT_TRUE(pane.Create(m_frame->PaneDockFrame().GetHwnd(), {0, 0, 20, 20}, u"", plat::WS_CHILD));
    m_frame->SetPaneWindow(6, pane.GetHwnd());

    Config().setShowLocalToolbars(false);
    Update(kPreferencesWord, 1);
    EXPECT_TRUE(view->GetToolbarWindow()) << "only everything changed renews the tool bar";
    Update(0, 1);
    EXPECT_FALSE(view->GetToolbarWindow());
    Config().setShowLocalToolbars(true);
    Update(0, 1);
    EXPECT_TRUE(view->GetToolbarWindow());
    EXPECT_EQ(pane.words, (std::vector<plat::WParam>{kPreferencesWord, plat::WParam(-1), plat::WParam(-1)}));
    m_frame->SetPaneWindow(6, {});
    plat::DestroyWindow(pane.GetHwnd());
}

// The settings object of the macros reaches the frame: one colour is a change of colours, all of
// them a change of everything.
TEST_F(MainFrameChangedSettingsTest, MacroColourChangesUpdateTheFrame) {
    Start();
    ASSERT_EQ(AutomationHost::Current(), m_frame.get());
    vna::SettingsImpl settings;
    settings.setSelectionBackgroundColor(0x123456);
    EXPECT_EQ(m_frame->LastUpdateKind(), 1);
    EXPECT_EQ(Config().getAppearance().getColoring().getSelectedBg(), 0x123456);
    settings.ResetColors();
    EXPECT_EQ(m_frame->LastUpdateKind(), -1);
}

// Once the macros were loaded, a rebuilt shared menu hands the shared code of "local.cfg" to the
// engine; before that, and with macros disabled, the engine is not asked.
TEST_F(MainFrameChangedSettingsTest, SharedCodeReachesTheEngineOnceItsMacrosAreLoaded) {
    const std::string local = m_temp / "user/shared/local.cfg";
    const std::u16string code = u"public class Shared { }";
    {
        config::ConfigFiles::File file =
            config::ConfigFiles::load(Orvik::fromUtf8(local), AppConfig::kTypeId);
        const CIAppConfig root(file.base->getRoot(), false);
        ASSERT_TRUE(root.get());
        CISharedConfig shared(root.get()->GetSharedConfig(), false);
        shared.setCode(code.c_str());
        ASSERT_TRUE(config::ConfigFiles::save(file));
        ASSERT_EQ(::chmod(local.c_str(), 0600), 0);
    }
    std::vector<std::vector<std::u16string>> handed;
    MacroRuntime::Engine engine;
    engine.setSharedCode = [&handed](const std::vector<std::u16string>& texts) { handed.push_back(texts); };
    MacroRuntime::SetEngine(std::move(engine));
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "automation disabled" : "macros loaded");
        handed.clear();
        Config().setDisableAutomation(disabled);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->SetSharedConfigFiles(Orvik::fromUtf8(local), Orvik::fromUtf8(m_temp / "share/code.cs"));
        Start();
        EXPECT_TRUE(handed.empty()) << "the menu of the window's creation comes before the macros";
        Update(CMainFrame::kChangedSharedMenu, 1);
        Update(kPreferencesWord, 1);
        if (disabled) {
            EXPECT_TRUE(handed.empty());
        } else {
            EXPECT_EQ(handed, std::vector<std::vector<std::u16string>>{{code}});
        }
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
    }
    Config().setDisableAutomation(false);
}

// A shared menu item hands its command text to the engine as it stands; without an engine's own
// command hook only "Macros.<name>" runs, as that macro.
TEST_F(MainFrameChangedSettingsTest, SharedMenuCommandsGoToTheEngine) {
    Start();
    test::SetSharedMenu(u"Team", {{u"a", u"Macros.Daily"}, {u"b", u"Report(1)"}, {u"c", u"Macros."}});
    m_frame->BuildSharedMenu();
    const auto choose = [this] {
        for (uint32_t i = 0; i < 3; ++i)
            plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, CMainFrame::kFirstSharedMenuId + i, 0);
    };
    std::vector<std::u16string> ran;
    MacroRuntime::SetRunner([&ran](const std::u16string& name) { ran.push_back(name); });
    choose();
    EXPECT_EQ(ran, std::vector<std::u16string>{u"Daily"});

    std::vector<std::u16string> commands;
    MacroRuntime::Engine engine;
    engine.runCommand = [&commands](const std::u16string& command) { commands.push_back(command); };
    MacroRuntime::SetEngine(std::move(engine));
    ran.clear();
    choose();
    EXPECT_EQ(commands, (std::vector<std::u16string>{u"Macros.Daily", u"Report(1)", u"Macros."}));
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace vuna
