/*
 * Checks the frame's small helpers: the choice menu, the trigger notice, help topics, message
 * boxes, and the popup and the pane that show one line formatted. Hooks stand in for the user: one
 * answers the menu, another the message box, and both look at the frame's state while it is open.
 * The line tests load a log first, because the popup and the pane depend on its view; the way a
 * line is formatted comes from a type stored in the configuration.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/CMainFrame.h"
#include "orvik/TextConvert.h"
#include "platform/core/MenuConstants.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

class MainFrameLinePopupTest : public MainFrameFixture {
protected:
    // The chooser refers to variables of the test body, which are gone by now, so it is taken off
    // first.
    void TearDown() override {
        plat::SetMenuPopupChooser({});
        plat::HelpViewer::Close();
        MainFrameFixture::TearDown();
    }
    // The one view of a file of JSON lines, indexed.
    CFileView* StartWithJson() {
        const std::string path = m_temp / "json.log";
        test::WriteFile(path, "{'id':1,'tags':['a','b']}\nplain line\n");
        Start({Orvik::fromUtf8(path)});
        EXPECT_EQ(m_frame->Views().size(), 1u);
        if (m_frame->Views().empty()) return nullptr;
        CFileView* view = m_frame->Views().front();
        // Lines are counted while messages are handled, so this gives the log up to 400 rounds of
        // 5 ms, at least two seconds, to reach both lines.
        for (int i = 0; i < 400 && view->GetLogView()->GetLineCount() < 2; ++i) {
            plat::test::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(view->GetLogView()->GetLineCount(), 2);
        return view;
    }
};

TEST_F(MainFrameLinePopupTest, ChoiceMenu) {
    Start();
    struct Shown {
        std::vector<std::u16string> texts;
        std::vector<uint32_t> ids;
        std::vector<bool> checked;
        size_t checksWhileOpen = 0;
        int32_t modeWhileOpen = 0;
    };
    std::vector<Shown> shown;
    uint32_t answer = 0;
    // Answers for the user with the id in answer. The checks and the mode are copied here, as the
    // frame clears both before ChooseFromPopupMenu returns.
    plat::SetMenuPopupChooser([&](plat::HMenu popup, plat::Point) {
        Shown s;
        for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i) {
            s.texts.push_back(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
            s.ids.push_back(plat::GetMenuItemID(popup, i));
            s.checked.push_back(
                (plat::GetMenuState(popup, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_CHECKED) != 0);
        }
        s.checksWhileOpen = m_frame->ChoiceChecks().size();
        s.modeWhileOpen = m_frame->MenuMode();
        shown.push_back(s);
        return answer;
    });
    const std::vector<std::u16string> texts{u"Wrap", u"JSon", u"Pretty (fmt)"};

    EXPECT_EQ(m_frame->ChooseFromPopupMenu({}, {true}, {10, 10}, 3), -1);
    EXPECT_TRUE(shown.empty());

    answer = 0;
    // An answer of 0 is a menu closed without a choice. Two check bits are given for three texts,
    // and the frame extends them to three.
    EXPECT_EQ(m_frame->ChooseFromPopupMenu(texts, {false, true}, {10, 10}, 3), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts, texts);
    EXPECT_EQ(shown[0].ids, (std::vector<uint32_t>{4096, 4097, 4098}));
    // Bits beyond the list's end read as unchecked.
    EXPECT_EQ(shown[0].checked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shown[0].checksWhileOpen, 3u);
    EXPECT_EQ(shown[0].modeWhileOpen, 3);
    EXPECT_TRUE(m_frame->ChoiceChecks().empty());
    EXPECT_EQ(m_frame->MenuMode(), 0);

    // Ids count from 4096, so the result is the id minus 4096: 4098 gives 2 and 4096 gives 0. With
    // three entries 4098 is the last valid id.
    answer = 4098;
    EXPECT_EQ(m_frame->ChooseFromPopupMenu(texts, {true, false, true}, {10, 10}, 0), 2);
    EXPECT_EQ(shown.back().checked, (std::vector<bool>{true, false, true}));
    answer = 4096;
    EXPECT_EQ(m_frame->ChooseFromPopupMenu(texts, {}, {10, 10}, 0), 0);
    // An id that is not one of the entries chooses nothing.
    answer = 4099;
    EXPECT_EQ(m_frame->ChooseFromPopupMenu(texts, {}, {10, 10}, 0), -1);
}

TEST_F(MainFrameLinePopupTest, TriggerNotice) {
    Start();
    // The start-up added the tray icon.
    ASSERT_TRUE(m_frame->Tray().IsAdded());
    const plat::Hwnd hwnd = m_frame->GetHwnd();

    // Flashes are counted from here, as the window may have had some before. Five notices follow,
    // hence flashes + 5 at the end. An empty text flashes the window but shows no balloon and
    // leaves the tray state at 0.
    const uint32_t flashes = plat::FlashRequests(hwnd);
    m_frame->NotifyTrigger(u"");
    EXPECT_EQ(plat::FlashRequests(hwnd), flashes + 1);
    EXPECT_EQ(m_frame->Tray().LastBalloon().shown, 0);
    EXPECT_EQ(m_frame->TrayState(), 0);

    const std::u16string text(300, u'T');
    m_frame->NotifyTrigger(text);
    EXPECT_EQ(plat::FlashRequests(hwnd), flashes + 2);
    const plat::TrayIcon::Balloon& balloon = m_frame->Tray().LastBalloon();
    EXPECT_EQ(balloon.shown, 1);
    EXPECT_EQ(balloon.title, u"Trigger match!");
    // The balloon takes at most 255 UTF-16 units, so 45 of the 300 are cut.
    EXPECT_EQ(balloon.text, text.substr(0, 255));
    EXPECT_EQ(balloon.timeoutMs, 5000u);
    EXPECT_EQ(m_frame->TrayState(), 2);

    // A surrogate pair across the limit goes whole to neither side.
    const std::u16string pair = std::u16string(254, u'a') + u"\U0001F600" + u"b";
    // The pair fills units 255 and 256, counted from 1, so a cut after 255 would halve it; the
    // text ends after 254 units instead.
    m_frame->NotifyTrigger(pair);
    EXPECT_EQ(m_frame->Tray().LastBalloon().text, std::u16string(254, u'a'));
    // Here the pair fills units 254 and 255, so it stays whole and only the b is lost.
    const std::u16string fits = std::u16string(253, u'a') + u"\U0001F600" + u"b";
    m_frame->NotifyTrigger(fits);
    EXPECT_EQ(m_frame->Tray().LastBalloon().text, fits.substr(0, 255));
    // A view's notice takes the same way.
    static_cast<ViewHost&>(*m_frame).ShowTriggerNotice(u"from a view");
    EXPECT_EQ(m_frame->Tray().LastBalloon().text, u"from a view");
    EXPECT_EQ(plat::FlashRequests(hwnd), flashes + 5);
}

TEST_F(MainFrameLinePopupTest, HelpTopicsAndMessageBox) {
    Start();
    const std::u16string topic = u"::/Files/0123456789abcdef0123456789abcdef.html";
    // A page that is missing stays silent; help stays on.
    const std::string folder = m_temp / "help";
    test::WriteFile(folder + "/Files/ffffffffffffffffffffffffffffffff.html",
                    "<html><body>Other</body></html>");
    // The part of the topic after the colons is looked up below this folder, so the page must be a
    // file of that name under Files.
    m_frame->SetHelpFolder(Orvik::fromUtf8(folder));
    EXPECT_FALSE(m_frame->ShowHelpTopic(topic));
    EXPECT_FALSE(m_frame->HelpOff());
    test::WriteFile(folder + "/Files/0123456789abcdef0123456789abcdef.html",
                    "<html><body>Topic</body></html>");
    EXPECT_TRUE(m_frame->ShowHelpTopic(topic));
    // Without a help folder help is off for the rest of the run, even once the folder exists.
    m_frame->SetHelpFolder(Orvik::fromUtf8(m_temp / "nohelp"));
    EXPECT_FALSE(m_frame->ShowHelpTopic(topic));
    EXPECT_TRUE(m_frame->HelpOff());
    m_frame->SetHelpFolder(Orvik::fromUtf8(folder));
    EXPECT_FALSE(m_frame->ShowHelpTopic(topic));
    EXPECT_TRUE(messages.empty());

    int32_t openWhileShown = -1;
    // The answer 6 comes back as the result of ShowMessageBox. The counter of open boxes is read
    // in here, as it is 0 again afterwards.
    plat::SetMessageBoxHook([&](plat::Hwnd owner, std::u16string_view text, std::u16string_view, uint32_t) {
        openWhileShown = m_frame->OpenMessageBoxes();
        EXPECT_EQ(owner, m_frame->GetHwnd());
        messages.push_back({std::u16string(text), u""});
        return 6;
    });
    EXPECT_EQ(m_frame->ShowMessageBox(u"Question?", u"Vuna", 4), 6);
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_EQ(m_frame->OpenMessageBoxes(), 0);
    m_frame->SetMessageBoxSuppression(u"automation");
    // A suppressed box returns 0 without reaching the hook, so messages still has one entry.
    EXPECT_EQ(m_frame->ShowMessageBox(u"Hidden", u"Vuna", 0), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Question?");
}

TEST_F(MainFrameLinePopupTest, LinePopupOverAView) {
    CFileView* view = StartWithJson();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_frame->CreateLinePopup());
    LinePreviewWindow& popup = m_frame->LinePopup();
    EXPECT_TRUE(popup.IsShaded());
    EXPECT_EQ(popup.BorderChoice(), 4);
    EXPECT_FALSE(plat::IsWindowVisible(popup.GetHwnd()));

    // A window that belongs to no view: nothing shown, the focus stays.
    const plat::Hwnd focus = plat::GetFocus();
    m_frame->ShowLinePopup(plat::Rect{0, 0, 200, 20}, m_frame->ReBarWindow(), u"text", nullptr);
    EXPECT_FALSE(plat::IsWindowVisible(popup.GetHwnd()));
    // A period of -1 means that the timer is not running; it runs, every 100 ms, while the popup
    // is shown.
    EXPECT_EQ(m_frame->FrameTimerPeriod(CMainFrame::kTimerLinePopup), -1);
    EXPECT_EQ(plat::GetFocus(), focus);

    const plat::Hwnd logWindow = view->GetLogView()->GetHwnd();
    CIRecentFileSetting entry = view->GetLogView()->GetRecentFile();
    ASSERT_TRUE(entry.get());
    // Type 1 formats the line as JSON, which splits it into several lines. It is set in the entry
    // of this view's file, and before the popup is shown, since the popup takes it from there.
    CILinePreview(entry.get()->GetLinePreview(), false).setPopupType(1);
    m_frame->ShowLinePopup(plat::Rect{0, 20, 300, 40}, logWindow, u"{'id':1,'tags':['a','b']}", nullptr);
    EXPECT_TRUE(plat::IsWindowVisible(popup.GetHwnd()));
    EXPECT_EQ(m_frame->LinePopupOwner(), logWindow);
    EXPECT_EQ(m_frame->FrameTimerPeriod(CMainFrame::kTimerLinePopup), 100);
    ASSERT_GE(popup.Lines().size(), 4u);
    EXPECT_EQ(popup.Lines()[0].text, u"{");
    EXPECT_EQ(popup.Lines()[1].text, u"   'id':1,'tags':");
    const plat::Rect placed = plat::GetWindowRect(popup.GetHwnd());
    // The rectangle is given in client coordinates of the log window, so its corner 0, 20 is
    // converted to the screen. The width of 300 is kept; the bottom must not pass the end of the
    // frame's client area.
    EXPECT_EQ(placed.TopLeft(), plat::ClientToScreen(logWindow, plat::Point{0, 20}));
    EXPECT_EQ(placed.Width(), 300);
    const plat::Rect frameClient = plat::GetClientRect(m_frame->GetHwnd());
    EXPECT_LE(placed.bottom, plat::ClientToScreen(m_frame->GetHwnd(), plat::Point{0, frameClient.bottom}).y);
    // The view's stored choice is not changed by showing it.
    EXPECT_EQ(CILinePreview(entry.get()->GetLinePreview(), false).getPopupType(), 1);

    // Timer 6 keeps the popup while the mouse is over it, and hides it once the mouse is elsewhere.
    plat::SetCursorPos(plat::Point{placed.left + 2, placed.top + 2});
    // The handler is called directly, so the test need not wait for the 100 ms period.
    m_frame->OnLinePopupTimer();
    EXPECT_TRUE(plat::IsWindowVisible(popup.GetHwnd()));
    plat::SetCursorPos(plat::Point{-500, -500});
    m_frame->OnLinePopupTimer();
    EXPECT_FALSE(plat::IsWindowVisible(popup.GetHwnd()));
    EXPECT_FALSE(m_frame->LinePopupOwner());
    EXPECT_EQ(m_frame->FrameTimerPeriod(CMainFrame::kTimerLinePopup), -1);

    // The cursor is still away from the popup: showing does not depend on it, and HideHoverPopup
    // hides at once, without waiting for the timer.
    m_frame->ShowLinePopup(plat::Rect{0, 20, 300, 40}, logWindow, u"plain", nullptr);
    EXPECT_TRUE(plat::IsWindowVisible(popup.GetHwnd()));
    m_frame->HideHoverPopup();
    EXPECT_FALSE(plat::IsWindowVisible(popup.GetHwnd()));
    EXPECT_EQ(m_frame->FrameTimerPeriod(CMainFrame::kTimerLinePopup), -1);
}

TEST_F(MainFrameLinePopupTest, LineContentPaneShowsTheCurrentLine) {
    CFileView* view = StartWithJson();
    ASSERT_NE(view, nullptr);
    const plat::Hwnd pane = m_frame->CreateLineContentPane(m_frame->PaneDockFrame().GetHwnd());
    ASSERT_TRUE(pane);
    EXPECT_EQ(plat::GetWindowText(pane), u"Line content");
    plat::MoveWindow(pane, 0, 0, 500, 200, true);
    // The pane takes its type from the root of the configuration, unlike the popup, which takes it
    // from the file's entry.
    config::GetAppConfigRoot().getLinePreview().setPopupType(1);
    view->GetLogView()->SetCurrentLine(0, true, false, false);
    ASSERT_EQ(view->GetLogView()->GetCurrentLineText(), u"{'id':1,'tags':['a','b']}");
    // The pane takes the text from the view's current line, so that line has to be set before this
    // call.
    m_frame->UpdateLineContentPane(view);
    const LinePreviewWindow& preview = m_frame->LineContent().Client();
    ASSERT_GE(preview.Lines().size(), 4u);
    EXPECT_EQ(preview.Lines()[0].text, u"{");
    const ToolbarItem* button = const_cast<UserToolbar&>(m_frame->LineContent().Toolbar())
                                    .FindItem(LinePreviewWindow::kFormatterButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text, u"JSon");
    // Without a view the pane is emptied, so the last line does not stay on show.
    m_frame->UpdateLineContentPane(nullptr);
    EXPECT_TRUE(preview.Lines().empty());
}

}  // namespace
}  // namespace vuna
