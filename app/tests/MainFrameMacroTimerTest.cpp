/*
 * Checks when the frame asks its macro engine to load and reload scripts and when it runs the last
 * macro again. A fake engine and runner write each call into vectors of the fixture, and the tests
 * move a test clock instead of waiting. Settings, keys and environment that affect the start have
 * to be in place before Start. Tests that need several starts close the old frame with WM_CLOSE
 * and build a new one.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/MacroRuntime.h"
#include "platform/core/Keys.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

constexpr int64_t kMacroFilesPeriodMs = 5000;

// A frame whose macro engine is a fake: it records what the frame asks of it and answers the
// reloads as the test scripts them.
class MacroEngineFixture : public test::MainFrameFixture {
protected:
    struct Load {
        std::u16string scriptPattern;
        std::u16string additionalPattern;
    };

    void SetUp() override {
        MainFrameFixture::SetUp();
        MacroRuntime::Engine engine;
        // The list in the middle is left unnamed and unrecorded, so no test here depends on it.
        engine.load = [this](const std::u16string& script, const std::vector<std::u16string>&,
                             const std::u16string& additional) {
            loads.push_back({script, additional});
            return true;
        };
        // The answer is read at the time of the call, so a test can change reloadAnswer between
        // two checks of the same frame.
        engine.reload = [this](bool force) {
            reloadForced.push_back(force);
            return reloadAnswer;
        };
        MacroRuntime::SetEngine(std::move(engine));
        MacroRuntime::SetRunner([this](const std::u16string& name) { ran.push_back(name); });
    }
    // The lambdas capture the fixture and are removed before it goes. The call flag, the key state
    // and the environment variable belong to the whole process and would otherwise carry over into
    // the next test.
    void TearDown() override {
        MainFrameFixture::TearDown();
        MacroRuntime::SetEngine({});
        MacroRuntime::SetRunner({});
        MacroRuntime::CallInProgress() = false;
        plat::ResetKeyState();
        ::unsetenv("AdditionalMacroPath");
    }

    CIAppConfig Config() { return config::GetAppConfigRoot(); }

    std::vector<Load> loads;
    std::vector<bool> reloadForced;
    bool reloadAnswer = false;
    std::vector<std::u16string> ran;
};

using MainFrameMacroTimerTest = MacroEngineFixture;

// Every five seconds the engine checks its files; the last macro runs again only after a reload,
// with the setting on and a name to run.
TEST_F(MainFrameMacroTimerTest, AReloadRunsTheLastMacroOnlyWhenAskedTo) {
    struct Case {
        const char* what;
        bool reloaded;
        bool autoRun;
        const char16_t* lastMacro;
        std::vector<std::u16string> runs;
    };
    const Case cases[] = {
        {"reloaded, set, named", true, true, u"Nightly", {u"Nightly"}},
        {"reloaded, not set", true, false, u"Nightly", {}},
        {"reloaded, set, no name", true, true, u"", {}},
        {"nothing changed", false, true, u"Nightly", {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings change while the frame is running, so they have to be read at each check
        // and not once at the start.
        Config().setAutoRunLastMacroAfterChange(c.autoRun);
        Config().getRecentSettings().setLastSelectedMacro(c.lastMacro);
        reloadAnswer = c.reloaded;
        reloadForced.clear();
        ran.clear();
        // After 4999 ms nothing may have happened, and the next millisecond brings the check. Each
        // case advances 5000 ms in all, so the following one begins at the start of a new period.
        plat::test::Clock().Advance(kMacroFilesPeriodMs - 1);
        EXPECT_TRUE(reloadForced.empty()) << "not before the period is over";
        plat::test::Clock().Advance(1);
        plat::test::Drain();
        EXPECT_EQ(reloadForced, std::vector<bool>{false}) << "one check, not forced";
        EXPECT_EQ(ran, c.runs);
    }
}

// No check while an automation call runs, and none where the start loaded no macros: a reload
// would bring back the macros a safe start or DisableAutomation kept out.
TEST_F(MainFrameMacroTimerTest, NoCheckDuringACallOrWithoutLoadedMacros) {
    Config().setAutoRunLastMacroAfterChange(true);
    Config().getRecentSettings().setLastSelectedMacro(u"Nightly");
    reloadAnswer = true;
    Start();
    MacroRuntime::CallInProgress() = true;
    plat::test::Clock().Advance(kMacroFilesPeriodMs);
    EXPECT_TRUE(reloadForced.empty());
    EXPECT_TRUE(ran.empty());
    MacroRuntime::CallInProgress() = false;
    // The check missed during the call is not made up for: two periods have passed, yet the macro
    // ran once.
    plat::test::Clock().Advance(kMacroFilesPeriodMs);
    EXPECT_EQ(ran, std::vector<std::u16string>{u"Nightly"}) << "the check comes back after the call";
    // The first frame has to be closed, or its timer would go on answering the shared clock and
    // fill the vectors that must stay empty below.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    plat::test::Drain();

    struct Suppression {
        const char* what;
        bool disabled;
        bool safeStart;
    };
    for (const Suppression& s :
         {Suppression{"DisableAutomation", true, false}, Suppression{"safe start", false, true}}) {
        SCOPED_TRACE(s.what);
        Config().setDisableAutomation(s.disabled);
        // A safe start is asked for by holding both Alt keys and the left Ctrl key while the frame
        // starts. In the other case the same keys are set as released.
        plat::ResetKeyState();
        for (const uint32_t key : {plat::VK_LMENU, plat::VK_RMENU, plat::VK_LCONTROL})
            plat::SetKeyDown(key, s.safeStart);
        reloadForced.clear();
        ran.clear();
        loads.clear();
        m_frame = std::make_unique<CMainFrame>();
        Start();
        // The keys are released before the clock moves, so the missing checks come from the start
        // itself and not from keys still held.
        plat::ResetKeyState();
        // Three periods, 15000 ms, leave room for a check that merely comes late.
        plat::test::Clock().Advance(3 * kMacroFilesPeriodMs);
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(reloadForced.empty());
        EXPECT_TRUE(ran.empty());
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
    }
    Config().setDisableAutomation(false);
}

using MainFrameMacroLoadTest = MacroEngineFixture;

// The start hands the engine the script files of the macro folder and of the additional folder:
// the setting's, else the environment's, else none.
TEST_F(MainFrameMacroLoadTest, MacroFolderAndTheAdditionalOne) {
    struct Case {
        const char16_t* setting;
        const char* environment;
        std::u16string additional;
    };
    // A folder with or without a trailing slash gives the same pattern with a single slash. The
    // second row sets both sources to show that the setting wins over the environment.
    const Case cases[] = {
        {u"/data/extra", nullptr, u"/data/extra/*.vbs"},
        {u"/data/extra/", "/env/macros", u"/data/extra/*.vbs"},
        {u"", "/env/macros", u"/env/macros/*.vbs"},
        {u"", nullptr, u""},
    };
    const std::u16string folder = InstallPaths::Get().macroFolder;
    const std::u16string script = folder.empty() ? u"" : folder + u"/*.vbs";
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.additional));
        Config().setAdditionalMacroPath(c.setting);
        // The variable keeps its value from one case to the next, so a case without it has to
        // remove it.
        if (c.environment) {
            ::setenv("AdditionalMacroPath", c.environment, 1);
        } else {
            ::unsetenv("AdditionalMacroPath");
        }
        loads.clear();
        // The folders are handed over at the start, so each case needs a frame of its own.
        m_frame = std::make_unique<CMainFrame>();
        Start();
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].scriptPattern, script);
        EXPECT_EQ(loads[0].additionalPattern, c.additional);
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
    }
    Config().setAdditionalMacroPath(u"");
}

}  // namespace
}  // namespace vuna
