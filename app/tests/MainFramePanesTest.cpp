/*
 * Drives a main frame through window messages, menu commands and notifications, and checks the
 * output panes by their tab strip, the pane in front and the lines they hold. The frame and the
 * application configuration are shared by the steps of a test, so settings that shape the panes
 * are written before Start creates them. Sent messages have taken effect when the call returns,
 * while posted ones need a Drain before their result is checked. Panes are addressed by window, by
 * pane number or by a notification's own code, and these numberings differ.
 */
#include "MainFrameSupport.h"
#include "app/frame/docking/DockMessages.h"
#include "orvik/ClipboardHelper.h"
#include "platform/core/Messages.h"
#include "platform/shell/ClipboardService.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/OutputMessageNotification.h"

namespace vuna::test {
namespace {

// PaneStrip may be null, as the helpers allow for: the captions are then an empty list and the
// front pane an empty handle.
class MainFramePanesTest : public MainFrameFixture {
protected:
    // The six output panes alone; the statistics panes have tests of their own.
    void SetUp() override {
        MainFrameFixture::SetUp();
        // Has to precede Start, because the tests compare the complete list of tabs and a further
        // pane would change it.
        config::GetAppConfigRoot().setGraphicsWindowsNumber(0);
    }
    void TearDown() override {
        // The chooser captures locals of the test that set it, so it must not stay behind after
        // that test.
        plat::SetMenuPopupChooser({});
        MainFrameFixture::TearDown();
    }
    // A new frame whose configuration holds the output layout text.
    void Restart(const std::u16string& layout) {
        // The first call in a test may find no window yet, hence the check. The old frame is
        // closed and the queue emptied while its object still exists, and only then is it
        // replaced.
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        // Written after the old frame has closed, so that nothing it may store on closing can
        // replace the layout, and before Start, which reads it.
        config::GetAppConfigRoot().getRecentSettings().setRecentOutputLayout(layout.c_str());
        Start();
    }
    SimpleTabControl* PaneStrip() { return m_frame->PaneDockFrame().GetStrip(); }
    std::vector<std::u16string> PaneCaptions() {
        std::vector<std::u16string> captions;
        if (SimpleTabControl* strip = PaneStrip())
            for (const TabItem& tab : strip->GetTabs()) captions.push_back(tab.text);
        return captions;
    }
    plat::Hwnd FrontPane() { return PaneStrip() ? PaneStrip()->GetActiveWindow() : plat::Hwnd{}; }
};

// Pane numbers run from 0, Find, to 5, Values. The default strip shows them from 5 down to 0 and
// has Values in front.
TEST_F(MainFramePanesTest, PanesAreBottomTabsInReversedOrderWithTheLastActive) {
    Start();
    ASSERT_NE(PaneStrip(), nullptr);
    EXPECT_EQ(PaneCaptions(), (std::vector<std::u16string>{u"Values", u"Line content", u"Output", u"Macro",
                                                           u"Find in files", u"Find"}));
    EXPECT_EQ(FrontPane(), m_frame->ValuePane().GetHwnd());
    EXPECT_TRUE(PaneStrip()->GetTabsAtBottom());
    EXPECT_FALSE(m_frame->ViewDockFrame().GetTabsAtBottom());
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // Listed in the order of the tabs, Values first, since the loop compares them by position.
    const std::vector<int32_t> icons = {appearance.GetImageIndex(10237), appearance.GetImageIndex(10138),
                                        appearance.GetImageIndex(10240), appearance.GetImageIndex(10185),
                                        appearance.GetImageIndex(10333), appearance.GetImageIndex(10094)};
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(PaneStrip()->GetTabs()[i].images, std::vector<int32_t>{icons[i]}) << i;
        EXPECT_FALSE(PaneStrip()->GetTabs()[i].closable) << i;
    }
    // These numbers are fixed to the panes and do not follow the tab order. The stored layout
    // texts use the same ones.
    EXPECT_EQ(m_frame->GetPaneWindow(2), m_frame->MacroPane().GetHwnd());
    EXPECT_EQ(m_frame->GetPaneWindow(3), m_frame->OutputPane().GetHwnd());
    EXPECT_EQ(m_frame->GetPaneWindow(4), m_frame->LineContent().GetHwnd());
    EXPECT_EQ(m_frame->GetPaneWindow(5), m_frame->ValuePane().GetHwnd());
    EXPECT_EQ(m_frame->GetPaneWindow(0), m_frame->FindPane().GetHwnd());
    EXPECT_EQ(m_frame->GetPaneWindow(1), m_frame->FindInFilesPane().GetHwnd());
    EXPECT_FALSE(m_frame->ActiveOutputPane()) << "making the tabs is no activation by the user";
}

// In a layout text the numbers between the colons are the panes in tab order, and the one after
// the dash selects the front tab: "[0:1:2:3:4:5-3]" starts with Find and shows Output.
TEST_F(MainFramePanesTest, AStoredLayoutIsUsedOnlyWhenItNamesExactlyThePanesThatExist) {
    struct Case {
        const char16_t* layout;
        std::vector<std::u16string> captions;
        const char16_t* front;
    };
    const std::vector<std::u16string> defaults = {u"Values", u"Line content",  u"Output",
                                                  u"Macro",  u"Find in files", u"Find"};
    // The rejected texts leave out pane 1, leave out pane 0, name pane 5 twice or cannot be read.
    // Each is dropped as a whole for the default order, not repaired.
    const Case cases[] = {
        {u"[0:1:2:3:4:5-3]",
         {u"Find", u"Find in files", u"Macro", u"Output", u"Line content", u"Values"},
         u"Output"},
        {u"[0:2:3:4:5-2]", defaults, u"Values"},
        {u"[1:2:3:4:5-1]", defaults, u"Values"},
        {u"[0:1:2:3:4:5:5-0]", defaults, u"Values"},
        {u"not a layout", defaults, u"Values"},
    };
    for (const Case& c : cases) {
        Restart(c.layout);
        EXPECT_EQ(PaneCaptions(), c.captions) << Orvik::toUtf8(c.layout);
        const plat::Hwnd front = c.front == std::u16string(u"Output") ? m_frame->OutputPane().GetHwnd()
                                                                      : m_frame->ValuePane().GetHwnd();
        EXPECT_EQ(FrontPane(), front) << Orvik::toUtf8(c.layout);
    }
    // Panes 0 to 4 share one strip and pane 5 gets its own, so the dock frame is divided and no
    // longer a leaf.
    Restart(u"([0:1:2:3:4-0])V:0.500000([5])");
    EXPECT_FALSE(m_frame->PaneDockFrame().IsLeaf()) << "a split layout is rebuilt";
}

TEST_F(MainFramePanesTest, NotificationsWriteLinesAndKeepTheFontSizeWithinItsLimits) {
    Start();
    // The first argument selects the pane, 0 for output and 1 for macro, and the second becomes
    // the kind of the line. With no source given, the line number is -1.
    NotifyOutputMessage(0, 2, u"to the output pane", {});
    NotifyOutputMessage(1, 3, u"to the macro pane", {});
    ASSERT_EQ(m_frame->OutputPane().Lines().size(), 1u);
    EXPECT_EQ(m_frame->OutputPane().Lines()[0].text, u"to the output pane");
    EXPECT_EQ(m_frame->OutputPane().Lines()[0].kind, 2);
    EXPECT_EQ(m_frame->OutputPane().Lines()[0].line, -1);
    ASSERT_EQ(m_frame->MacroPane().Lines().size(), 1u);
    EXPECT_EQ(m_frame->MacroPane().Lines()[0].kind, 3);
    NotifyMainFrame(kOutputMessageNotify, {}, {0});
    EXPECT_EQ(m_frame->OutputPane().Lines().size(), 1u) << "a plain record with the code carries no line";

    // The object reads the live configuration, so the size changed by the notifications is seen
    // without fetching it again.
    CIFontConfig font = config::GetAppConfigRoot().getAppearance().getLogWindowFont();
    font.setSize(10);
    // Thirty calls are more than the limits leave room for: from 10 the size stops at 24, and on
    // the way back it stops at 6.
    for (int i = 0; i < 30; ++i) NotifyMainFrame(-2196, m_frame->OutputPane().GetHwnd());
    EXPECT_EQ(font.getSize(), 24);
    plat::test::Drain();
    EXPECT_EQ(m_frame->LastUpdateKind(), 1) << "\"UpdateAllViews\" 1 was posted";
    // Sent for another pane than before, yet the same setting shrinks: the panes have one font
    // size in common.
    for (int i = 0; i < 30; ++i) NotifyMainFrame(-2195, m_frame->ValuePane().GetHwnd());
    EXPECT_EQ(font.getSize(), 6);

    // What views print goes to the output pane, which comes to the front.
    m_frame->PrintToOutputPane(3, u"from a view");
    EXPECT_EQ(m_frame->OutputPane().Lines().back().text, u"from a view");
    EXPECT_EQ(FrontPane(), m_frame->OutputPane().GetHwnd());
    // A pane that gets the focus announces itself as the one keys like F4 go to.
    plat::SetFocus(m_frame->MacroPane().GetHwnd());
    EXPECT_EQ(m_frame->ActiveOutputPane(), m_frame->MacroPane().GetHwnd());

    // This notification counts in its own way: 0 is output, 1 macro and 2 find, whereas
    // GetPaneWindow has them at 3, 2 and 0.
    NotifyMainFrame(-2192, {}, {0});
    EXPECT_EQ(FrontPane(), m_frame->OutputPane().GetHwnd());
    NotifyMainFrame(-2192, {}, {1});
    EXPECT_EQ(FrontPane(), m_frame->MacroPane().GetHwnd());
    NotifyMainFrame(-2192, {}, {2});
    EXPECT_EQ(FrontPane(), m_frame->FindPane().GetHwnd());
}

// The macro command comes twice, the second time after three other panes have been in front, so it
// must also bring back a pane that was covered.
TEST_F(MainFramePanesTest, OutputWindowsCommandsBringTheirPaneToTheFront) {
    Start();
    struct Case {
        uint32_t command;
        plat::Hwnd front;
    };
    const Case cases[] = {{33067, m_frame->MacroPane().GetHwnd()},
                          {33068, m_frame->OutputPane().GetHwnd()},
                          {33065, m_frame->FindPane().GetHwnd()},
                          {33066, m_frame->FindInFilesPane().GetHwnd()},
                          {33067, m_frame->MacroPane().GetHwnd()}};
    for (const Case& c : cases) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, c.command, 0);
        EXPECT_EQ(FrontPane(), c.front) << c.command;
    }
}

TEST_F(MainFramePanesTest, TheContextMenuOffersWhatThePaneCanDoAndSendsTheChosenCode) {
    Start();
    plat::ClipboardService::Install();
    CLogView& pane = m_frame->OutputPane();
    std::vector<std::u16string> shown;
    std::u16string choose;
    // Stands in for the user: it records the item texts and returns the command of the item whose
    // text equals choose, or 0, meaning nothing chosen, when none does.
    plat::SetMenuPopupChooser([&](plat::HMenu popup, plat::Point) -> uint32_t {
        shown.clear();
        uint32_t chosen = 0;
        for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i) {
            shown.push_back(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
            if (shown.back() == choose) chosen = plat::GetMenuItemID(popup, i);
        }
        return chosen;
    });
    const auto menuFor = [&](plat::Hwnd window) {
        // Cleared before sending, so an empty result means that no menu was shown and not that an
        // older list was left.
        shown.clear();
        TabPointRecord record{{30, 40}, window};
        // The message carries the address of a local record. That works only because SendMessage
        // returns after the frame has handled it; a posted message would find the record gone.
        plat::SendMessage(m_frame->GetHwnd(), TabContextMenuMessageId(), 0, plat::PackPointer(&record));
        return shown;
    };
    using Items = std::vector<std::u16string>;
    EXPECT_EQ(menuFor(pane.GetHwnd()), Items{u"Clear"}) << "empty: nothing to copy or save";
    pane.AddLine(u"one", 0);
    pane.AddLine(u"two", 0);
    pane.AddLine(u"three", 0);
    EXPECT_EQ(menuFor(pane.GetHwnd()), (Items{u"Clear", u"Copy", u"Save..."})) << "no selection";
    // Lines count from zero, so this selects "two", the text expected on the clipboard below with
    // a line end added.
    pane.SelectLine(1, false, false);
    EXPECT_EQ(menuFor(pane.GetHwnd()),
              (Items{u"Clear", u"Copy", u"Copy selection", u"Save...", u"Save selection..."}))
        << "the content-only copy is not this pane's";

    choose = u"Copy selection";
    menuFor(pane.GetHwnd());
    EXPECT_EQ(Orvik::ClipboardHelper::getClipboardData(uint64_t(pane.GetHwnd().Value())), u"two\r\n");
    choose = u"Clear";
    menuFor(pane.GetHwnd());
    EXPECT_TRUE(pane.Lines().empty());

    EXPECT_TRUE(menuFor(m_frame->ViewDockFrame().GetHwnd()).empty()) << "not a pane: no pane menu";
    plat::ClipboardService::Uninstall();
}

TEST_F(MainFramePanesTest, ViewIdsFindTheirViewAndAMessageLineWithASourceActivatesIt) {
    const std::string first = WriteLog("first.log", 50), second = WriteLog("second.log", 50);
    Start({Orvik::fromUtf8(first), Orvik::fromUtf8(second)});
    ASSERT_EQ(m_frame->Views().size(), 2u);
    CFileView* view = m_frame->Views()[0];

    // The record goes both ways: the id text is the question and the window the answer. The result
    // is 1 when a view has that id and 0 otherwise.
    LocateViewRecord found{ViewIdText(view), {}};
    EXPECT_EQ(
        plat::SendMessage(m_frame->GetHwnd(), LocateViewFromIdMessageId(), 0, plat::PackPointer(&found)), 1);
    EXPECT_EQ(found.window, view->GetHwnd());
    // Preset to the frame's own window, so that a failed search which cleared or overwrote the
    // field would be noticed.
    LocateViewRecord missing{u"0x1", m_frame->GetHwnd()};
    EXPECT_EQ(
        plat::SendMessage(m_frame->GetHwnd(), LocateViewFromIdMessageId(), 0, plat::PackPointer(&missing)),
        0);
    EXPECT_EQ(missing.window, m_frame->GetHwnd()) << "left unchanged";

    // The first view must not be active yet, or the activation checked below would prove nothing.
    ASSERT_NE(m_frame->GetActiveView(true), view);
    m_frame->OutputPane().AddLine(u"about the first file", 0, ViewIdText(view), 7);
    TreeListEvent activate(TreeListEventKind::DoubleClick);
    activate.line = 0;
    EXPECT_TRUE(m_frame->OutputPane().HandleListEvent(activate));
    plat::test::Drain();
    EXPECT_EQ(m_frame->GetActiveView(true), view);
    EXPECT_EQ(view->GetLogView()->GetCurrentLineText(), u"2026-12-31 10:00:00 INFO line 7");
}

// The update message attaches the active view. After that, code -2193 detaches it and -2194
// attaches it again, each sent with the window of the log view, not of the file view around it.
TEST_F(MainFramePanesTest, TheValuesPaneFollowsTheActiveView) {
    const std::string path = WriteLog("values.log", 10);
    Start({Orvik::fromUtf8(path)});
    CFileView* view = m_frame->GetActiveView(true);
    ASSERT_NE(view, nullptr);
    plat::SendMessage(m_frame->GetHwnd(), UpdateLineDetailsMessageId(), 0, 0);
    EXPECT_EQ(m_frame->ValuePane().AttachedView(), view->GetLogView());
    NotifyMainFrame(-2193, m_frame->OutputPane().GetHwnd());
    EXPECT_EQ(m_frame->ValuePane().AttachedView(), view->GetLogView()) << "only the active view detaches it";
    NotifyMainFrame(-2193, view->GetLogView()->GetHwnd());
    EXPECT_EQ(m_frame->ValuePane().AttachedView(), nullptr);
    NotifyMainFrame(-2194, view->GetLogView()->GetHwnd());
    EXPECT_EQ(m_frame->ValuePane().AttachedView(), view->GetLogView());
}

}  // namespace
}  // namespace vuna::test
