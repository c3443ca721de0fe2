/*
 * Drives a complete main frame through sent messages, key presses and menu choices, then checks
 * what its windows, menus and configuration hold. The fixture's Start builds the frame, with or
 * without files to open, so a test that needs a particular setting stores it before that call.
 * File dialogs, popup choices, modifier keys and the clock are controlled by test hooks, and Drain
 * lets queued messages run before results are read. The last test leaves the fixture aside and
 * runs the application twice, so that the placement written by the first run is read by the
 * second.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "MainFrameSupport.h"
#include "engine/CodePages.h"
#include "app/CommandResources.h"
#include "app/RunApplication.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigFiles.h"
#include "platform/windows/AcceleratorTable.h"
#include "platform/core/BarConstants.h"
#include "platform/shell/DesktopIntegration.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/PostedRecord.h"
#include "platform/core/Styles.h"
#include "platform/windows/WindowPlacement.h"
#include "toolkit/AppearanceManager.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// Every item of a menu and its submenus, as "id caption" lines with the nesting shown by indent.
std::string Outline(plat::HMenu menu, int depth = 0) {
    // An item at depth 2 gets four spaces, so it reads "    32909 (empty)". Only ids and captions
    // go into the text; grayed or checked items look the same as others, and a difference in state
    // does not show up when two outlines are compared.
    std::string out;
    for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i) {
        out += std::string(size_t(depth) * 2, ' ') + std::to_string(plat::GetMenuItemID(menu, i)) + " " +
               Orvik::toUtf8(plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION)) + "\n";
        // The submenu's lines follow directly after the line of the item that opens it, which
        // keeps the text in the order a reader would unfold the menu.
        if (plat::HMenu sub = plat::GetSubMenu(menu, i)) out += Outline(sub, depth + 1);
    }
    return out;
}

// Gives the tests below their own suite name; all behaviour comes from the fixture.
class MainFrameTest : public MainFrameFixture {};

TEST_F(MainFrameTest, WindowShowsTheMenusToolBarStatusBarAndSplitter) {
    Start();
    // The frame's own menu is read from the menu bar window, because the bar sits in the rebar and
    // is not the frame's native menu.
    const plat::HMenu bar = m_frame->MenuBar().GetMenu();
    ASSERT_TRUE(bar);
    std::vector<std::u16string> popups;
    for (int32_t i = 0; i < plat::GetMenuItemCount(bar); ++i)
        popups.push_back(plat::GetMenuString(bar, uint32_t(i), plat::MF_BYPOSITION));
    EXPECT_EQ(popups,
              (std::vector<std::u16string>{u"&File", u"&Edit", u"&View", u"F&ind", u"&Bookmarks",
                                           u"&Selection", u"&Macro", u"&Windows", u"Se&ttings", u"&Help"}));
    // The bar shows menu 128 whole, every item of every popup.
    const plat::HMenu resource = plat::LoadMenu(kMainMenuId);
    // but for the placeholders of the two recent-document popups, which their empty lists replace.
    const plat::HMenu file = plat::GetSubMenu(resource, 0);
    // The expected menu is made by editing a fresh copy of the resource in the same way the frame
    // fills its popups. Position matters: 6 and 7 are the entries of the File popup that hold the
    // two recent lists, and item 0 in each is the placeholder.
    plat::ModifyMenu(plat::GetSubMenu(file, 6), 0, plat::MF_BYPOSITION | plat::MF_GRAYED, 57616, u"Empty");
    plat::ModifyMenu(plat::GetSubMenu(file, 7), 0, plat::MF_BYPOSITION | plat::MF_GRAYED, 33015, u"Empty");
    // The favorite sets' popup lists the sets marked for the menu; this configuration has none.
    plat::DeleteMenu(plat::GetSubMenu(file, 8), 0, plat::MF_BYPOSITION);
    // The sessions' popup keeps its five fixed items; the list of recent sessions is empty.
    plat::DeleteMenu(plat::GetSubMenu(file, 10), 5, plat::MF_BYPOSITION);
    // and for the encoding placeholder, in whose place the loaded code pages stand.
    std::string expected = Outline(resource);
    // The encoding lines are built with the same four-space indent that Outline gives to depth 2.
    // Ids run on from kFirstEncodingId in the order of the names, so the third name gets
    // kFirstEncodingId + 2.
    std::string pages;
    const std::vector<std::u16string> names = GetCodePageNames();
    for (size_t i = 0; i < names.size(); ++i)
        pages +=
            "    " + std::to_string(CMainFrame::kFirstEncodingId + i) + " " + Orvik::toUtf8(names[i]) + "\n";
    const std::string placeholder = "    32909 (empty)\n";
    // This has to stop the test, since replace with a position of npos would throw instead of
    // reporting a readable failure.
    ASSERT_NE(expected.find(placeholder), std::string::npos);
    expected.replace(expected.find(placeholder), placeholder.size(), pages);
    EXPECT_EQ(Outline(bar), expected);
    // The resource copy belongs to the test and can go now, as its outline is already held as
    // text.
    plat::DestroyMenu(resource);
    EXPECT_EQ(plat::GetParent(m_frame->MenuBar().GetHwnd()), m_frame->ReBarWindow());

    // The tool bar in its order, each button with its command's image.
    const plat::Hwnd toolBar = m_frame->ToolBar().GetHwnd();
    // Commands in their order from left to right, separators left out. An index on the bar is
    // therefore the place in this array plus the separators before it: 32825 is at place 12 and
    // has one before it, giving 13; 32986 is at place 17 with three before it, giving 20.
    const uint32_t buttons[] = {57601, 57603, 57604, 103,   33211, 33033, 57634, 57632, 32939, 32958, 32855,
                                32803, 32825, 32874, 32883, 32892, 32894, 32986, 57664, 32940, 57670};
    EXPECT_EQ(plat::SendMessage(toolBar, plat::TB_BUTTONCOUNT, 0, 0), 24) << "21 buttons and 3 separators";
    // Starting at -1 makes index 0 acceptable for the first button, while a command that is not on
    // the bar, reported as -1, fails the comparison.
    int32_t previous = -1;
    for (const uint32_t command : buttons) {
        const auto index = int32_t(plat::SendMessage(toolBar, plat::TB_COMMANDTOINDEX, command, 0));
        EXPECT_GT(index, previous) << command;
        previous = index;
        EXPECT_GE(AppearanceManager::GetInstance().GetCommandImageIndex(command), 0) << command;
    }
    EXPECT_EQ(plat::SendMessage(toolBar, plat::TB_COMMANDTOINDEX, 32825, 0), 13)
        << "after the first separator";
    EXPECT_EQ(plat::SendMessage(toolBar, plat::TB_COMMANDTOINDEX, 32986, 0), 20)
        << "after the third separator";

    // Eleven panes, pane 0 with "Ready" and the rest of the width.
    plat::StatusBar* status = m_frame->StatusBar();
    // The pointer is used right below, so a null bar must end the test here.
    ASSERT_TRUE(status);
    EXPECT_EQ(plat::SendMessage(status->GetHwnd(), plat::SB_GETPARTS, 0, 0), CMainFrame::kPaneCount);
    EXPECT_EQ(m_frame->GetStatusPaneText(0), u"Ready");
    // 0xE801 is 59393, the command that shows and hides the status bar; its check mark has to
    // agree with the visible bar.
    EXPECT_TRUE(plat::GetMenuState(m_frame->Menu(), 0xE801, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    const auto& widths = m_frame->PaneWidths();
    EXPECT_EQ(widths[1], 100);
    EXPECT_EQ(widths[4], 150);
    EXPECT_EQ(widths[7], 80);
    // The icon pane follows the icon size of the appearance settings with 8 pixels added, so
    // 16-pixel icons give a width of 24.
    EXPECT_EQ(widths[8], 8 + AppearanceManager::GetInstance().GetIconSizeValue());
    EXPECT_EQ(widths[9], 20);
    EXPECT_EQ(widths[10], 20);
    EXPECT_GT(widths[3], widths[2]) << "\"This is the size of the pbar\" is longer than \"  Index (1000)  \"";
    EXPECT_GT(widths[5], widths[3]);
    EXPECT_GT(widths[6], widths[5]);

    // The splitter: views' dock frame above the panes' dock frame, the bar at three quarters.
    CMainSpitView& splitter = m_frame->Splitter();
    EXPECT_EQ(plat::GetWindowText(splitter.GetHwnd()), u"MainDockFrame");
    EXPECT_FALSE(splitter.IsVertical());
    EXPECT_EQ(splitter.GetSplitterPane(0), m_frame->ViewDockFrame().GetHwnd());
    EXPECT_EQ(splitter.GetSplitterPane(1), m_frame->PaneDockFrame().GetHwnd());
    EXPECT_EQ(plat::GetWindowText(m_frame->ViewDockFrame().GetHwnd()), u"MainDockFrame");
    EXPECT_TRUE(m_frame->PaneDockFrame().GetTabsAtBottom());
    EXPECT_FALSE(m_frame->ViewDockFrame().GetTabsAtBottom());
    const int32_t height = plat::GetClientRect(splitter.GetHwnd()).Height();
    // The bar's own width is taken off before the share is computed, and the result is cut to a
    // whole pixel. With a height of 405 and a bar of 4, 0.75 * 401 is 300.75 and the position is
    // 300.
    EXPECT_EQ(splitter.GetSplitterPos(), int32_t(0.75 * (height - splitter.GetBarWidth())));

    const std::u16string title = plat::GetWindowText(m_frame->GetHwnd());
    EXPECT_TRUE(title.starts_with(u"Vuna - ")) << Orvik::toUtf8(title);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainFrameTest, AcceleratorsReachTheFrameAndKeysWithoutHandlerChangeNothing) {
    Start();
    // Counts the dialogs asked for. The hook returns false, which acts as a cancelled dialog, so a
    // counted key press opens no file.
    int dialogs = 0;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest& request, plat::FileDialogAnswer&) {
        ++dialogs;
        EXPECT_EQ(request.title, u"Open file");
        return false;
    });
    // The key-state hook reads these three flags by reference, so changing them is how the test
    // holds a modifier down or lets it go.
    bool ctrl = false, shift = false, alt = false;
    plat::SetAcceleratorKeyState([&](uint32_t vk) {
        return (vk == plat::VK_CONTROL && ctrl) || (vk == plat::VK_SHIFT && shift) ||
               (vk == plat::VK_MENU && alt);
    });
    struct Case {
        const char* keys;
        bool c, s, a;
        uint32_t vk;
    };
    // Keys the accelerator table does name, so they are taken from the loop, but whose commands
    // leave the title, the views and the dialog count as they were.
    const Case untouched[] = {
        {"Ctrl+N", true, false, false, 'N'},
        {"Ctrl+P", true, false, false, 'P'},
        {"Ctrl+V", true, false, false, 'V'},
        {"Shift+Insert", false, true, false, plat::VK_INSERT},
        {"Alt+Backspace", false, false, true, plat::VK_BACK},
        {"F6", false, false, false, plat::VK_F6},
        {"Shift+F6", false, true, false, plat::VK_F6},
    };
    const plat::Hwnd target = m_frame->ViewDockFrame().GetHwnd();
    // Sends one key through the loop's pre-translation and reports whether it was taken. The flags
    // must be set first, because the modifiers are looked up during translation and are not part
    // of the message. A key with Alt travels as WM_SYSKEYDOWN. Draining afterwards makes the
    // effects of the command visible to the checks.
    const auto press = [&](const Case& k) {
        ctrl = k.c, shift = k.s, alt = k.a;
        plat::Msg msg{target, k.a ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN, k.vk, 0};
        const bool taken = plat::MessageLoop::Current()->PreTranslateMessage(msg);
        plat::test::Drain();
        return taken;
    };
    const std::u16string title = plat::GetWindowText(m_frame->GetHwnd());
    for (const Case& k : untouched) {
        EXPECT_TRUE(press(k)) << k.keys;
        EXPECT_EQ(dialogs, 0) << k.keys;
        EXPECT_TRUE(m_frame->IsWindow()) << k.keys;
        EXPECT_TRUE(m_frame->Views().empty()) << k.keys;
        EXPECT_EQ(plat::GetWindowText(m_frame->GetHwnd()), title) << k.keys;
    }
    // The counterpart to the loop above: the same path with a command that does have a handler
    // must raise the count from 0 to 1, which shows that the zeros before were meaningful.
    EXPECT_TRUE(press({"Ctrl+O", true, false, false, 'O'}));
    EXPECT_EQ(dialogs, 1) << "Ctrl+O is File > Open";
    EXPECT_FALSE(press({"Ctrl+Shift+K", true, true, false, 'K'})) << "a key the table does not name goes on";

    // Esc is the views' "clear selection", but inside a pane it stays the pane's key.
    plat::Window pane;
    // A child of the panes' dock frame stands for any window a pane may hold; where the message is
    // addressed decides whether Esc is taken.
    ASSERT_TRUE(pane.Create(m_frame->PaneDockFrame().GetHwnd(), {0, 0, 20, 20}, u"", plat::WS_CHILD));
    // The last press left Ctrl and Shift set, and with them held the key below would be
    // Ctrl+Shift+Esc.
    ctrl = shift = alt = false;
    plat::Msg inPane{pane.GetHwnd(), plat::WM_KEYDOWN, plat::VK_ESCAPE, 0};
    EXPECT_FALSE(plat::MessageLoop::Current()->PreTranslateMessage(inPane));
    // The same key addressed to the views' dock frame is taken, so it was the target window that
    // made the difference.
    EXPECT_TRUE(press({"Esc", false, false, false, plat::VK_ESCAPE}));
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    plat::SetAcceleratorKeyState(nullptr);
    plat::FileDialog::SetTestHook({});
    EXPECT_TRUE(messages.empty());
}

// The menu bar lives in the rebar: what is chosen from its popups still reaches the frame.
TEST_F(MainFrameTest, MenuChoicesReachTheFrameThroughTheRebar) {
    Start();
    int dialogs = 0;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer&) {
        ++dialogs;
        return false;
    });
    // First caption of each popup that was opened. It identifies the popup, as the chooser
    // receives only a menu handle and a point.
    std::vector<std::u16string> opened;
    // The chooser returns this id as if the user had picked it. It is captured by reference, so
    // assigning it later changes the answer for the next popup.
    uint32_t choice = 57601;
    plat::SetMenuPopupChooser([&](plat::HMenu popup, plat::Point) {
        opened.push_back(plat::GetMenuString(popup, 0, plat::MF_BYPOSITION));
        return choice;
    });
    const auto openFileMenu = [&] {
        // F10 moves to the menu bar and Down unfolds its first popup. Both keys are addressed to
        // the views' dock frame and must be taken from there, which shows that the keyboard
        // reaches the bar without the focus being on it.
        for (const uint32_t vk : {plat::VK_F10, plat::VK_DOWN}) {
            plat::Msg msg{m_frame->ViewDockFrame().GetHwnd(), plat::WM_KEYDOWN, vk, 0};
            EXPECT_TRUE(plat::MessageLoop::Current()->PreTranslateMessage(msg));
        }
        plat::test::Drain();
    };
    openFileMenu();
    EXPECT_EQ(opened, std::vector<std::u16string>{u"&Open...\tCtrl+O"});
    EXPECT_EQ(dialogs, 1);

    // The second round needs a new choice before the popup opens. Exit destroys the frame, so
    // nothing but IsWindow is asked of it afterwards.
    choice = 57665;  // E&xit
    openFileMenu();
    EXPECT_FALSE(m_frame->IsWindow());
    plat::SetMenuPopupChooser({});
    plat::FileDialog::SetTestHook({});
}

TEST_F(MainFrameTest, CommandLineFilesOpenAsTabsAndTheOpenDialogAddsMore) {
    const std::string first = WriteLog("logs/server.log", 500);
    Start({Orvik::fromUtf8(first)});
    // The views are indexed below, so a wrong count must stop the test.
    ASSERT_EQ(m_frame->Views().size(), 1u);
    EXPECT_EQ(m_frame->Views()[0]->GetLogView()->GetFilePath(), Orvik::fromUtf8(first));
    EXPECT_EQ(TabCaptions(), std::vector<std::u16string>{u"server.log"});
    EXPECT_EQ(m_frame->GetActiveView(true), m_frame->Views()[0]);

    // File > Open: the dialog's choice opens as a second tab and its folder is remembered.
    const std::string second = WriteLog("other/client.log", 20);
    plat::FileDialogRequest asked;
    plat::FileDialog::SetTestHook(
        [&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
            asked = request;
            answer.files = {Orvik::fromUtf8(second)};
            return true;
        });
    // The dialog runs inside this call, so the hook can be taken away as soon as it returns. The
    // new tab is checked only after draining.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 57601, 0);
    plat::FileDialog::SetTestHook({});
    plat::test::Drain();
    EXPECT_TRUE(asked.flags & plat::OFN_ALLOWMULTISELECT);
    EXPECT_EQ(asked.title, u"Open file");
    ASSERT_EQ(m_frame->Views().size(), 2u);
    EXPECT_EQ(TabCaptions(), (std::vector<std::u16string>{u"server.log", u"client.log"}));
    // The folder is stored without a closing slash, "other", while the next dialog receives it as
    // "other/". Both forms are checked, so a change to one must keep the other.
    const CIAppConfig config = config::GetAppConfigRoot();
    EXPECT_EQ(std::u16string(config.getRecentSettings().getDirectories().getFileOpenDir()),
              Orvik::fromUtf8(m_temp / "other"));

    // The next dialog starts in that folder.
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest& request, plat::FileDialogAnswer&) {
        asked = request;
        return false;
    });
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 57601, 0);
    plat::FileDialog::SetTestHook({});
    EXPECT_EQ(asked.initialFolder, Orvik::fromUtf8(m_temp / "other/"));
    EXPECT_EQ(m_frame->Views().size(), 2u) << "a cancelled dialog opens nothing";
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainFrameTest, FilesThatCannotBeOpenedAreReportedAndTheRestStillOpen) {
    const std::string good = WriteLog("a.log", 10);
    const std::string alsoGood = WriteLog("b.log", 10);
    const std::string missing = m_temp / "missing.log";
    const std::string folder = m_temp / "logs";
    std::filesystem::create_directories(folder);
    // Three of the five names fail for different reasons: no such file, a pattern without a match,
    // and a folder. The good ones stand between and after them, so stopping at the first failure
    // would lose a.log, and stopping at a later one would lose b.log.
    Start({Orvik::fromUtf8(missing), Orvik::fromUtf8(good), Orvik::fromUtf8(m_temp / "nothing*.txt"),
           Orvik::fromUtf8(folder), Orvik::fromUtf8(alsoGood)});
    EXPECT_EQ(TabCaptions(), (std::vector<std::u16string>{u"a.log", u"b.log"}));
    // The reports come in the order of the arguments, one for each failed name, and the indexes
    // below rely on that.
    ASSERT_EQ(messages.size(), 3u);
    const std::string first = Orvik::toUtf8(messages[0].text);
    EXPECT_NE(first.find(missing), std::string::npos) << first;
    EXPECT_NE(first.find("No such file or directory"), std::string::npos) << first;
    EXPECT_NE(Orvik::toUtf8(messages[1].text).find("nothing*.txt"), std::string::npos);
    EXPECT_NE(Orvik::toUtf8(messages[2].text).find(folder), std::string::npos);

    // A name relative to the working folder opens as its absolute path.
    const std::string relative = WriteLog("work/rel.log", 3);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_temp / "work");
    m_frame->OpenPatternFiles({u"rel.log"}, false);
    // The working folder belongs to the whole process, so it is put back at once. The view must
    // then already hold the absolute path, as the bare name no longer leads to the file.
    std::filesystem::current_path(before);
    ASSERT_EQ(m_frame->Views().size(), 3u);
    EXPECT_EQ(m_frame->Views()[2]->GetLogView()->GetFilePath(), Orvik::fromUtf8(relative));
    plat::test::Drain();

    // A pattern that matches an open file brings it to the front and opens no second view.
    messages.clear();
    // Of the three open files the pattern matches a.log and b.log; rel.log lies one folder deeper.
    // The count must stay at 3, not grow to 5.
    m_frame->OpenPatternFiles({Orvik::fromUtf8(m_temp / "*.log")}, false);
    plat::test::Drain();
    EXPECT_EQ(m_frame->Views().size(), 3u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainFrameTest, StatusBarSettingOffCreatesTheBarHiddenAndUnchecked) {
    // Stored before Start, since the frame reads it while it creates the bar.
    config::GetAppConfigRoot().setShowStatusbar(false);
    // A splitter position past the end keeps the bar inside the frame.
    config::GetAppConfigRoot().getRecentSettings().setMainSplitterPos(7.5);
    Start();
    CMainSpitView& splitter = m_frame->Splitter();
    // The stored position is a share of the height, so 7.5 would put the bar far below the window.
    // Position plus bar width has to stay within the client height.
    EXPECT_LE(splitter.GetSplitterPos() + splitter.GetBarWidth(),
              plat::GetClientRect(splitter.GetHwnd()).Height());
    ASSERT_TRUE(m_frame->StatusBar());
    // The style bit tells whether the bar itself is hidden, independent of the state of its
    // parents.
    EXPECT_FALSE(plat::GetWindowLong(m_frame->StatusBar()->GetHwnd(), plat::GWL_STYLE) & plat::WS_VISIBLE);
    EXPECT_FALSE(plat::GetMenuState(m_frame->Menu(), 0xE801, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    // The views' area reaches down to the frame's bottom edge.
    EXPECT_EQ(
        plat::GetWindowRect(m_frame->Splitter().GetHwnd()).bottom,
        plat::ClientToScreen(m_frame->GetHwnd(), {0, plat::GetClientRect(m_frame->GetHwnd()).bottom}).y);
}

TEST_F(MainFrameTest, StatusTextsArriveSentAndPostedFromOtherThreads) {
    Start();
    const plat::Hwnd frame = m_frame->GetHwnd();
    const std::u16string sent = u"Sent text";
    // The word names the pane and the pointer leads to the text. A sent message is handled before
    // the call returns, so the sender's own buffer lives long enough.
    plat::SendMessage(frame, StatusBarMessageId(), 2, plat::PackPointer(sent.c_str()));
    EXPECT_EQ(m_frame->GetStatusPaneText(2), u"Sent text");
    // A null pointer asks for the pane's idle text instead of an empty one.
    plat::SendMessage(frame, StatusBarMessageId(), 2, 0);
    EXPECT_EQ(m_frame->GetStatusPaneText(2), u"Ready");

    // The worker's own text is gone before the frame reads its copy.
    std::thread worker([frame] {
        std::u16string text = u"From a worker";
        // A posted text is read later, so the record owns a copy. Overwriting the local string
        // afterwards with x would show at once if the frame looked at the worker's buffer.
        plat::PostedRecord::Post(frame, StatusBarMessageId(), 4, std::make_unique<std::u16string>(text));
        text.assign(text.size(), u'x');
    });
    // Joining first guarantees that the message is in the queue when it is drained.
    worker.join();
    plat::test::Drain();
    EXPECT_EQ(m_frame->GetStatusPaneText(4), u"From a worker");
    EXPECT_EQ(plat::PostedRecord::Pending(), 0u);

    // The message pane's text goes 3 s after it was set; setting it again starts the 3 s anew.
    plat::SendMessage(frame, StatusBarMessageId(), 1, plat::PackPointer(sent.c_str()));
    plat::test::Clock().Advance(2000);
    plat::test::Drain();
    plat::SendMessage(frame, StatusBarMessageId(), 1, plat::PackPointer(sent.c_str()));
    plat::test::Clock().Advance(2000);
    plat::test::Drain();
    // Now 4 s have passed since the first text and 2 s since the second. Had the first deadline at
    // 3 s stayed in force, the pane would be empty here; at 5.5 s the second deadline, 5 s, is
    // over.
    EXPECT_EQ(m_frame->GetStatusPaneText(1), sent);
    plat::test::Clock().Advance(1500);
    plat::test::Drain();
    EXPECT_EQ(m_frame->GetStatusPaneText(1), u"");

    // Panes run from 0 to 10, so 11 is the first number past the end. The earlier tests of this
    // text leave no copy behind: pane 2 went back to "Ready" and pane 1 has expired, so a match in
    // the loop can only come from this message.
    plat::SendMessage(frame, StatusBarMessageId(), 11, plat::PackPointer(sent.c_str()));
    for (int32_t id = 0; id < CMainFrame::kPaneCount; ++id)
        EXPECT_NE(m_frame->GetStatusPaneText(id), sent) << "an unknown pane changes nothing, pane " << id;
}

// A maximised window keeps its normal place: the next start shows it maximised over that place,
// and restoring it later gives the normal size back, not the screen's.
TEST_F(MainFrameTest, MaximisedWindowStoresItsNormalPlace) {
    Start();
    const plat::Hwnd frame = m_frame->GetHwnd();
    // Set before maximising, so that the window has a known normal place that differs from the
    // screen's.
    const plat::Rect normal = plat::Rect::FromSize(30, 40, 400, 300);
    plat::MoveWindow(frame, normal.left, normal.top, normal.Width(), normal.Height(), true);
    plat::ShowWindow(frame, plat::SW_MAXIMIZE);
    ASSERT_TRUE(plat::IsZoomed(frame));
    m_frame->SaveWindowPosition();
    CIWindowsPosition position = m_frame->GetWindowsPosition();
    EXPECT_EQ(position.getVisibility(), 1);
    EXPECT_EQ(plat::Rect::FromSize(position.getX(), position.getY(), position.getW(), position.getH()),
              normal);
    EXPECT_EQ(config::GetAppConfigRoot().getWindowsPositionCount(), 1u) << "one record per machine";

    // Back to normal first, otherwise the window would still be maximised from before and the next
    // check would prove nothing about RestoreWindowPlacement.
    plat::ShowWindow(frame, plat::SW_RESTORE);
    m_frame->RestoreWindowPlacement(normal, 3);
    EXPECT_TRUE(plat::IsZoomed(frame));
    plat::ShowWindow(frame, plat::SW_RESTORE);
    EXPECT_EQ(plat::GetWindowRect(frame), normal);
}

// Closing the window ends the run with 0, saves the configuration and keeps the window's place
// for this machine, where the next start puts it again.
TEST(MainFrameRun, CloseSavesThePlacementThatTheNextStartRestores) {
    test::TempFolder temp;
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", temp / "run");
    std::filesystem::create_directories(temp / "run");
    // The XDG rules ask for a runtime folder that only its owner can use, which is mode 0700.
    std::filesystem::permissions(temp / "run", std::filesystem::perms::owner_all);
    const InstallPaths paths = test::PathsIn(temp);
    const std::string log = temp / "a.log";
    test::WriteFile(log, "one\ntwo\nthree\n");
    const plat::Rect placed = plat::Rect::FromSize(60, 50, 420, 330);

    RunRequest request;
    request.arguments = {Orvik::fromUtf8(log)};
    request.executable = Orvik::fromUtf8(temp / "bin/vuna");
    // Only the address is handed over, so paths has to outlive both runs.
    request.paths = &paths;
    size_t views = 0;
    request.started = [&](CMainFrame& frame) {
        plat::test::Drain();
        views = frame.Views().size();
        plat::MoveWindow(frame.GetHwnd(), placed.left, placed.top, placed.Width(), placed.Height(), true);
        // Posted, not sent: the exit command is handled by the message loop after this callback
        // has returned, so the frame is not destroyed while the callback still uses it.
        plat::PostMessage(frame.GetHwnd(), plat::WM_COMMAND, 57665, 0);
    };
    EXPECT_EQ(RunApplication(request), 0);
    EXPECT_EQ(views, 1u);
    // The configuration root is released with the run, so the values below have to come from the
    // saved file.
    EXPECT_FALSE(config::GetAppConfigRoot().get());

    {
        config::ConfigFiles::File saved = config::ConfigFiles::load(paths.mainConfigFile, AppConfig::kTypeId);
        CIAppConfig root(saved.base->getRoot(), false);
        ASSERT_TRUE(root.get());
        ASSERT_EQ(root.getWindowsPositionCount(), 1u);
        CIWindowsPosition position = root.getWindowsPosition(0);
        std::u16string machine = plat::DesktopIntegration::MachineId();
        // A system may have no machine id. The name of the record is then not checked, but its
        // place still is.
        if (!machine.empty()) {
            EXPECT_EQ(std::u16string(position.getName()), machine);
        }
        EXPECT_EQ(position.getX(), placed.left);
        EXPECT_EQ(position.getY(), placed.top);
        EXPECT_EQ(position.getW(), placed.Width());
        EXPECT_EQ(position.getH(), placed.Height());
        // A normal window is stored as 2, a maximised one as 1, as
        // MaximisedWindowStoresItsNormalPlace shows.
        EXPECT_EQ(position.getVisibility(), 2);
    }

    plat::Rect restored;
    // The second run opens no file, and it ends through WM_CLOSE instead of the Exit command, so
    // both ways out must return 0.
    request.arguments.clear();
    request.started = [&](CMainFrame& frame) {
        plat::test::Drain();
        restored = plat::GetWindowRect(frame.GetHwnd());
        plat::PostMessage(frame.GetHwnd(), plat::WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(RunApplication(request), 0);
    EXPECT_EQ(restored, placed);
}

}  // namespace
}  // namespace vuna
