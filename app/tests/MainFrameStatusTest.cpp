/*
 * Drives a started main frame by direct calls and window messages and checks what its status bar,
 * tool bars, menu help and fonts then show. Pane texts are set through SetStatusPaneText or worked
 * out by UpdateStatusPanes, and are read back from the frame or from the bar itself. Painting and
 * posted work may still wait in the queue, so tests drain it before they read paint counts or pane
 * rectangles. The macro flags and the appearance manager outlive a frame, so tests that alter them
 * put them back at the end.
 */
#include <string>

#include "MainFrameSupport.h"
#include "platform/controls/ReBar.h"
#include "platform/core/BarConstants.h"
#include "app/frame/CCustomControlBar.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/RedrawLock.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

class MainFrameStatusTest : public MainFrameFixture {
protected:
    CCustomControlBar& Bar() { return *m_frame->ControlBar(); }
    // Drains the queue first, so that a paint still waiting is counted. The count keeps growing,
    // so callers compare it with an earlier reading.
    uint64_t PaintsAfter() {
        plat::test::Drain();
        return Bar().PaintCount();
    }
};

TEST_F(MainFrameStatusTest, ATextIsSetAndPaintedOnlyWhenItChanges) {
    Start();
    // Takes in the paints caused by creating the window, which must not count for the text set
    // below.
    const uint64_t start = PaintsAfter();
    m_frame->SetStatusPaneText(1, u"Saved");
    const uint64_t once = PaintsAfter();
    EXPECT_EQ(once, start + 1);
    m_frame->SetStatusPaneText(1, u"Saved");
    EXPECT_EQ(PaintsAfter(), once);
    EXPECT_EQ(Bar().GetPaneTextById(1), u"Saved");

    // An unknown pane changes no text but the bar is painted again.
    static const plat::MsgId showString = plat::RegisterWindowMessage(u"CMainFrame::ShowStatusBarString");
    const std::u16string text = u"nowhere";
    plat::SendMessage(m_frame->GetHwnd(), showString, 42, plat::PackPointer(text.c_str()));
    EXPECT_EQ(PaintsAfter(), once + 1);
    for (int32_t id = 0; id < CMainFrame::kPaneCount; ++id) EXPECT_NE(Bar().GetPaneTextById(id), text);
}

TEST_F(MainFrameStatusTest, MessagePaneExpiryRenewsAlsoForTheSameText) {
    Start();
    const uint64_t t0 = plat::test::Clock().NowMs();
    m_frame->SetStatusPaneText(1, u"Copied");
    plat::test::Clock().Advance(2000);
    m_frame->SetStatusPaneText(1, u"Copied");
    // The second call comes at t0 + 2000 and the text lives 3000 ms from there. Had the equal text
    // been skipped altogether, the deadline would still be t0 + 3000.
    EXPECT_EQ(m_frame->MessagePaneDeadline(), t0 + 2000 + 3000);
}

TEST_F(MainFrameStatusTest, WithoutAViewTheViewPanesAreEmptyAndTheMacroPaneFollowsTheEngine) {
    Start();
    // The panes get a text first, so that finding them empty later proves that the update cleared
    // them.
    for (int32_t pane : {2, 3, 5, 6, 7, 8, 9}) m_frame->SetStatusPaneText(pane, u"stale");
    m_frame->SetMacroBusy(true);
    m_frame->UpdateStatusPanes();
    for (int32_t pane : {2, 3, 5, 6, 7, 8, 9}) EXPECT_EQ(m_frame->GetStatusPaneText(pane), u"") << pane;
    // An icon is written in the pane text as "I:" and its image index. The index is looked up
    // rather than fixed, as it depends on the image list.
    const int32_t image = AppearanceManager::GetInstance().GetImageIndex(10185);
    EXPECT_EQ(m_frame->GetStatusPaneText(10), u"I:" + Orvik::fromUtf8(std::to_string(image)));
    m_frame->SetMacroBusy(false);
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(10), u"");
}

TEST_F(MainFrameStatusTest, TheNoticePaneIsClearedOnceAfterAHundredQuietUpdates) {
    Start();
    m_frame->SetOutputNotice(true);
    m_frame->UpdateStatusPanes();
    // The single update with the notice on starts the count. The text is set after the notice goes
    // off, 99 updates leave it alone and the hundredth clears it.
    m_frame->SetOutputNotice(false);
    m_frame->SetStatusPaneText(4, u"Found 3");
    for (int i = 0; i < 99; ++i) m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(4), u"Found 3");
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(4), u"");
    // Setting a text does not start a new count: with no notice in between, even 300 updates leave
    // this one in place.
    m_frame->SetStatusPaneText(4, u"Found 4");
    for (int i = 0; i < 300; ++i) m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(4), u"Found 4");
}

TEST_F(MainFrameStatusTest, FindInFilesProgressShowsIconAndBarInPaneFour) {
    Start();
    m_frame->SetFindInFilesPercent(35);
    m_frame->OnFindInFilesProgress();
    const int32_t image = AppearanceManager::GetInstance().GetImageIndex(10333);
    // For 35 percent the icon part is followed by "|" and the progress part, where the value 35
    // stands before the label " 35% ".
    EXPECT_EQ(m_frame->GetStatusPaneText(4), u"I:" + Orvik::fromUtf8(std::to_string(image)) + u"|P:35: 35% ");
}

TEST_F(MainFrameStatusTest, DoubleClickOnTheMacroPaneAsksTheMacroToStop) {
    Start();
    m_frame->SetMacroBusy(true);
    m_frame->UpdateStatusPanes();
    plat::test::Drain();
    const plat::Rect pane = Bar().PaneRects().at(10);
    // The click lands one pixel inside the left edge, so a pane without width would be missed.
    ASSERT_GT(pane.Width(), 0);
    EXPECT_FALSE(m_frame->MacroStopRequested());
    // The message goes to the bar with client coordinates, while the request is read from the
    // frame, so this also covers the way from one to the other.
    plat::SendMessage(Bar().GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(pane.left + 1, 4));
    EXPECT_TRUE(m_frame->MacroStopRequested());
    // The flags are the process's: the next test starts without them.
    MacroRuntime::StopRequested() = false;
    m_frame->SetMacroBusy(false);
}

TEST_F(MainFrameStatusTest, ADpiChangeRenewsFontsPanesAndLayoutOnceAndUpdatesTheViews) {
    Start();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    static const plat::MsgId updateAllViews = plat::RegisterWindowMessage(u"UpdateAllViews");
    const plat::Rect suggested{10, 10, 900, 700};
    // Work left over from the start must run now, or it could raise the apply count that is
    // compared below.
    plat::test::Drain();
    const int32_t appliedBefore = m_frame->SettingsApplyCount();
    // The word parameter carries the new DPI for both axes, and 144 is one and a half times the
    // usual 96. The other parameter points to the suggested window rectangle, which has to stay
    // alive during the call.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_DPICHANGED, plat::MakeWParam(144, 144),
                      plat::PackPointer(&suggested));
    EXPECT_EQ(m_frame->DpiChanges(), 1);
    // The views were renewed at once, during the change, and only once.
    EXPECT_EQ(m_frame->SettingsApplyCount(), appliedBefore + 1);
    EXPECT_EQ(m_frame->LastUpdateKind(), 1);
    EXPECT_EQ(appearance.GetScreenDpi().horizontal, 144);
    // The icon size is read after the change, so a pane width left from the old DPI would not
    // match.
    EXPECT_EQ(m_frame->PaneWidths()[8], 12 + appearance.GetIconSizeValue());
    EXPECT_EQ(plat::GetClientRect(Bar().GetHwnd()).right, plat::GetClientRect(m_frame->GetHwnd()).right);
    // The bars were built again: the tool bar's band is as tall as the new icons ask.
    plat::ReBarBandInfo toolBand;
    // The mask selects the fields the rebar fills in; cyMinChild belongs to the child size group.
    toolBand.fMask = plat::RBBIM_CHILDSIZE;
    ASSERT_TRUE(plat::SendRecord(m_frame->ReBarWindow(), plat::RB_GETBANDINFO, 1, toolBand));
    EXPECT_GE(toolBand.cyMinChild, 3 * appearance.GetGap() + appearance.GetIconSizeValue());
    // Still two bands: building the bars again replaces the old bands instead of adding to them.
    EXPECT_EQ(plat::SendMessage(m_frame->ReBarWindow(), plat::RB_GETBANDCOUNT, 0, 0), 2);
    // A lock left behind by the rebuild would keep a bar from drawing, so each count must be back
    // at zero.
    for (const plat::Hwnd bar :
         {m_frame->ToolBar().GetHwnd(), m_frame->MenuBar().GetHwnd(), m_frame->ReBarWindow()})
        EXPECT_EQ(GetRedrawLockCount(bar), 0) << "the bars draw again";
    plat::Msg msg;
    bool posted = false;
    // The queue is emptied by hand instead of with Drain, so that each message can be looked at
    // before it is dispatched.
    while (plat::PeekMessage(msg, 1 /* PM_REMOVE */)) {
        if (msg.message == updateAllViews) posted = true;
        plat::DispatchMessage(msg);
    }
    EXPECT_FALSE(posted) << "sent during the change, not posted for later";
    EXPECT_EQ(m_frame->SettingsApplyCount(), appliedBefore + 1);
    // The views' updates are suppressed only for the change itself.
    plat::SendMessage(m_frame->GetHwnd(), updateAllViews, 16, 1);
    EXPECT_EQ(m_frame->SettingsApplyCount(), appliedBefore + 2);
    // The appearance manager is shared by the whole process, so later tests need it back at 96
    // DPI.
    appearance.ReinitializeForDpi(nullptr, 96);
}

TEST_F(MainFrameStatusTest, MenuHelpAndToolTipsComeFromTheCommandPrompt) {
    Start();
    struct Case {
        uint32_t id;
        std::u16string help;
        std::u16string tip;
    };
    // Only 32891 has a tip that differs from its help text. For 57601 the caption loses its "&"
    // and everything from the tab on, and id 1 gives two empty texts.
    const Case cases[] = {
        {32891, u"Open the windows dialog (for multiple closes)", u"Open windows dialog"},
        {57600, u"Create a new document", u"Create a new document"},
        {103, u"Toggle favorite state (add/remove to favorites)",
         u"Toggle favorite state (add/remove to favorites)"},
        // From the menu caption "&Open...\tCtrl+O".
        {57601, u"Open...", u"Open..."},
        {1, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_frame->GetMenuHelpText(c.id), c.help);
        EXPECT_EQ(m_frame->GetToolTipText(c.id), c.tip);
    }
    m_frame->OnMenuSelectHelp(plat::MakeWParam(32891, 0), 1);
    EXPECT_EQ(m_frame->GetStatusPaneText(0), u"Open the windows dialog (for multiple closes)");
    // Flags of 0xFFFF with no menu handle are how Windows reports a closed menu, and pane 0 then
    // goes back to its idle text.
    m_frame->OnMenuSelectHelp(plat::MakeWParam(0, 0xFFFF), 0);
    EXPECT_EQ(m_frame->GetStatusPaneText(0), u"Ready");
}

TEST_F(MainFrameStatusTest, UiFontsFillOnlyEmptyFaceNames) {
    Start();
    CIAppearance look = m_frame->AppConfig().getAppearance();
    ASSERT_TRUE(look.get());
    // One name is empty and one is set, so a single call shows both the filling and the leaving
    // alone.
    look.getLogWindowFont().setFaceName(u"");
    look.getViewFont().setFaceName(u"DejaVu Sans");
    m_frame->ApplyUiFonts(false);
    EXPECT_EQ(std::u16string(look.getLogWindowFont().getFaceName()), u"Consolas");
    EXPECT_EQ(std::u16string(look.getViewFont().getFaceName()), u"DejaVu Sans");
    // Now the view font is the empty one, while the log window font keeps the name filled in by
    // the first call.
    look.getViewFont().setFaceName(u"");
    m_frame->ApplyUiFonts(true);
    EXPECT_EQ(std::u16string(look.getViewFont().getFaceName()), u"Segoe UI");
    EXPECT_EQ(std::u16string(look.getLogWindowFont().getFaceName()), u"Consolas");
}

}  // namespace
}  // namespace vuna
