/*
 * Runs VBScript macros through the engine the frame creates for itself, started from the command
 * line, the repeat command, the arrow of its button, a direct run and the application's RunMacro.
 * SetUp writes a script with one greeting and one failing sub into a temporary folder and points
 * the configuration at it, so Start has to follow for the frame to find them. A run shows up as a
 * message box in the messages of the base fixture, while popup menus are answered by a chooser and
 * recorded. The set of running macros and the message box flag are static, so whoever changes them
 * has to put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/FeatureUsage.h"
#include "app/MacroRuntime.h"
#include "app/frame/MainFrameApplicationHost.h"
#include "automation/AutomationException.h"
#include "automation/MacroFlags.h"
#include "automation/ScriptingEngine.h"
#include "automation/ViewImpl.h"
#include "platform/core/BarConstants.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"

namespace vuna::test {
namespace {

// Serves both as the WM_COMMAND id and as the iItem of the drop-down notification, since a toolbar
// names its buttons by command id.
constexpr uint32_t kRepeatLastMacro = 32986;

// A frame whose additional macro folder is the test's own; the frame's own engine runs them.
class MainFrameMacroEngineTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        // Engine and runner are set through static functions, so whatever an earlier test
        // installed is cleared before the frame starts.
        MacroRuntime::SetEngine({});
        MacroRuntime::SetRunner({});
        std::filesystem::create_directories(m_temp / "macros");
        Config().setAdditionalMacroPath(Orvik::fromUtf8(m_temp / "macros").c_str());
        WriteFile(m_temp / "macros/test.vbs",
                  "Sub Hello\r\n  MsgBox \"hello from a macro\"\r\nEnd Sub\r\n"
                  "Sub Broken\r\n  Err.Raise 5, \"test\", \"it broke\"\r\nEnd Sub\r\n");
        // Plays the user in front of a popup: it records the item texts and returns the id of the
        // item whose text equals answer, or 0 when none does. The loop doesn't stop at a match, so
        // the last of several equal texts would win.
        plat::SetMenuPopupChooser([this](plat::HMenu popup, plat::Point) -> uint32_t {
            std::vector<std::u16string> texts;
            uint32_t chosen = 0;
            for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i) {
                texts.push_back(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
                if (texts.back() == answer) chosen = plat::GetMenuItemID(popup, i);
            }
            menus.push_back(texts);
            return chosen;
        });
    }
    void TearDown() override {
        // The chooser captures this fixture and must not outlive it.
        plat::SetMenuPopupChooser({});
        MacroFlags::MessageBoxesDisabled().store(false);
        MainFrameFixture::TearDown();
        MacroRuntime::SetEngine({});
        MacroRuntime::SetRunner({});
    }
    CIAppConfig Config() { return config::GetAppConfigRoot(); }
    // Compares the whole text, so other message boxes, such as one for an error, don't count as a
    // run of Hello.
    size_t Greetings() const {
        return size_t(std::count_if(messages.begin(), messages.end(),
                                    [](const ShownMessage& m) { return m.text == u"hello from a macro"; }));
    }

    std::u16string answer;
    std::vector<std::vector<std::u16string>> menus;
};

TEST_F(MainFrameMacroEngineTest, AMacroNamedOnTheCommandLineRunsThroughTheEngineAtTheEndOfStartUp) {
    // The switch and the macro name are two separate arguments. The greeting is counted right
    // after Start without pumping messages, so the run has to be over when Start returns.
    Start({u"/Macro", u"Hello"});
    ASSERT_NE(m_frame->MacroEngine(), nullptr);
    EXPECT_EQ(Greetings(), 1u);
    EXPECT_EQ(ScriptingEngine::LastSelectedMacro(), u"Hello");
    EXPECT_NE(FeatureUsage::Bits() & FeatureUsage::kVbsMacro, 0u);
    // No connector is bound without the .NET libraries.
    EXPECT_EQ(m_frame->MacroConnector(), nullptr);
}

// A macro's View.Edit starts the engine's editor on the viewed file at its current line.
TEST_F(MainFrameMacroEngineTest, AViewsEditStartsTheEnginesEditor) {
    const std::filesystem::path out = m_temp / "editor-args.txt";
    const std::filesystem::path editor = m_temp / "editor.sh";
    // Each argument is written in brackets on a line of its own, so one split at a space or an
    // extra one would show in the comparison.
    std::ofstream(editor) << "#!/bin/sh\n{ for a in \"$@\"; do echo \"[$a]\"; done; } > " << out.string()
                          << ".tmp && mv " << out.string() << ".tmp " << out.string() << "\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    Config().setEditorPath(Orvik::fromUtf8(editor.string()).c_str());
    const std::string log = WriteLog("a.log", 20);
    Start({Orvik::fromUtf8(log)});
    CFileView* view = m_frame->GetActiveView(true);
    ASSERT_NE(view, nullptr);
    vna::ViewImpl object(view);
    // Lines are counted while messages are pumped, so the current line is set only once all 20 are
    // there.
    ASSERT_TRUE(PumpUntil([&] { return object.getLines() == 20; }));
    object.setCurrentLine(6);
    object.Edit();
    // Waits for the state: the editor renames its record into place when done.
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(out); }));
    std::stringstream seen;
    seen << std::ifstream(out).rdbuf();
    EXPECT_EQ(seen.str(), "[" + log + "]\n[-n7]\n");
}

TEST_F(MainFrameMacroEngineTest, RepeatLastMacroRunsTheLastOneUnlessAMacroRuns) {
    Start();
    Config().getRecentSettings().setLastSelectedMacro(u"Hello");
    // The flag is set by hand in place of a running macro. The command sent meanwhile is dropped,
    // not queued: after the second one the count is 1, not 2.
    m_frame->SetMacroBusy(true);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, kRepeatLastMacro, 0);
    EXPECT_EQ(Greetings(), 0u);
    m_frame->SetMacroBusy(false);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, kRepeatLastMacro, 0);
    EXPECT_EQ(Greetings(), 1u);
    EXPECT_FALSE(m_frame->MacroBusy());
}

TEST_F(MainFrameMacroEngineTest, TheRepeatButtonsArrowOffersTheFirstFifteenRecentMacros) {
    Start();
    CIRecentSettings recent = Config().getRecentSettings();
    // Added from M20 down to M1 and then Hello, each going to the front, the list reads Hello, M1,
    // M2 and so on. Cut to 15 entries it ends with M14 at index 14.
    for (int i = 20; i > 0; --i)
        recent.addRecentMacro(Orvik::fromUtf8("M" + std::to_string(i)).c_str(), false);
    recent.addRecentMacro(u"Hello", false);
    answer = u"Hello";
    plat::NmToolBar nm;
    nm.hdr = {m_frame->ToolBar().GetHwnd(), 0, plat::TBN_DROPDOWN};
    nm.iItem = int32_t(kRepeatLastMacro);
    nm.rcButton = {0, 0, 40, 24};
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::LParam(&nm));
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].size(), 15u);
    EXPECT_EQ(menus[0][0], u"Hello");
    EXPECT_EQ(menus[0][14], u"M14");
    EXPECT_EQ(Greetings(), 1u);

    recent.clearRecentMacro();
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::LParam(&nm));
    EXPECT_EQ(menus.size(), 1u) << "an empty list shows no menu";
}

// Keys, menus, timers and the start-up list all reach the engine through the frame's runner.
TEST_F(MainFrameMacroEngineTest, AMacroStartedWhileItRunsIsAWarningOfTheOutputPane) {
    Start();
    // Entering the name by hand makes the engine take Hello for running without a script that
    // really calls itself. It is erased again because the set outlives the test.
    ScriptingEngine::RunningMacros().insert(u"Hello");
    MacroRuntime::Run(u"Hello");
    ScriptingEngine::RunningMacros().erase(u"Hello");
    ASSERT_FALSE(m_frame->OutputPane().Lines().empty());
    const OutputLine& line = m_frame->OutputPane().Lines().back();
    EXPECT_EQ(line.text, u"Script Hello is already running - recursive calls are not allowed");
    EXPECT_EQ(line.kind, 2);
    EXPECT_EQ(Greetings(), 0u);
}

TEST_F(MainFrameMacroEngineTest, TheApplicationsRunGivesTheFirstErrorAndPassesTheRefusalOn) {
    Start();
    MacroFlags::MessageBoxesDisabled().store(true);
    MainFrameApplicationHost host(*m_frame, {});
    // The result is the description given to Err.Raise, not its number 5 or its source.
    EXPECT_EQ(host.RunMacro(u"Broken"), u"it broke");
    // The error must not stay behind in the engine, or the next successful run could not be told
    // from a failed one.
    EXPECT_FALSE(m_frame->MacroEngine()->HasErrors());
    EXPECT_EQ(host.RunMacro(u"Hello"), u"");
    // The same refusal that MacroRuntime::Run turns into an output line has to reach the caller of
    // RunMacro as an exception.
    ScriptingEngine::RunningMacros().insert(u"Hello");
    bool refused = false;
    try {
        host.RunMacro(u"Hello");
    } catch (vna::AutomationException* thrown) {
        // The exception is thrown as a pointer, so a handler that catches by reference would not
        // match it.
        refused = vna::TakeException(thrown)->Source() == u"automation\\ScriptingEngine";
    }
    ScriptingEngine::RunningMacros().erase(u"Hello");
    EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace vuna::test
