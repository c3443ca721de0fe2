/*
 * Tests popup menus, message boxes and combo boxes without a user: a chooser callback answers the
 * menus, a hook answers the message box, and combo lists are driven by key events sent to their Qt
 * view. The results are read from return values and from the messages recorded by the owner or
 * parent window. For combo boxes the order of the notification codes matters, so tests clear the
 * parent's log before the step they check.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/Codes.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/controls/EditControl.h"
#include "platform/windows/Focus.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/PopupMenu.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat::test {
namespace {

using MenuTest = ActiveWindowTest;

TEST_F(MenuTest, ScriptedChoiceReturnsTheCommand) {
    RecordingWindow owner;
    ASSERT_TRUE(owner.Create(Host(), Rect::FromSize(0, 0, 50, 50), {}, WS_CHILD | WS_VISIBLE));
    auto sub = std::make_shared<PopupMenu>();
    sub->AppendItem(30, u"Deep");
    PopupMenu menu;
    menu.AppendItem(10, u"Copy");
    menu.AppendSeparator();
    menu.AppendItem(20, u"Paste", MF_GRAYED);
    menu.AppendSubMenu(sub, u"More");

    struct Case {
        uint32_t choice;
        uint32_t returned;
    };
    // In turn: an item of the menu itself, one in its submenu, a dismissed menu, a greyed item and
    // an id the menu does not have. The last three all return 0.
    for (const Case c : {Case{10, 10}, Case{30, 30}, Case{0, 0}, Case{20, 0}, Case{99, 0}}) {
        Point seen;
        SetPopupMenuChooser([&](const PopupMenu& m, Point at) {
            EXPECT_EQ(&m, &menu);
            seen = at;
            return c.choice;
        });
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, owner.GetHwnd()), c.returned) << c.choice;
        EXPECT_EQ(seen, (Point{200, 150}));
    }
    // One for each of the five calls, also for those that ended without a command.
    EXPECT_EQ(owner.Count(WM_INITMENUPOPUP), 5u);
    EXPECT_EQ(owner.Count(WM_COMMAND), 0u);

    // Without TPM_RETURNCMD the command arrives as WM_COMMAND.
    SetPopupMenuChooser([](const PopupMenu&, Point) { return 10u; });
    EXPECT_EQ(TrackPopupMenu(menu, 0, 0, 0, owner.GetHwnd()), 1u);
    // The command is posted, not sent, so it reaches the owner only once the queue is drained.
    Drain();
    ASSERT_EQ(owner.Count(WM_COMMAND), 1u);
    EXPECT_EQ(owner.Only(WM_COMMAND)[0].wParam, 10u);
    // Chooser and hook are set globally, so each test removes its own.
    SetPopupMenuChooser({});
}

TEST_F(MenuTest, MessageBoxHookAnswers) {
    std::u16string seen;
    SetMessageBoxHook([&](Hwnd, std::u16string_view text, std::u16string_view, uint32_t type) {
        seen = text;
        // The mask strips the icon bits; without it MB_YESNO | MB_ICONQUESTION would not compare
        // equal to MB_YESNO.
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(MessageBox(Host(), u"Delete?", u"vuna", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen, u"Delete?");
    SetMessageBoxHook({});
}

class ComboTest : public ActiveWindowTest {
protected:
    // Builds the combo box in the given style with id 7 and three entries, selecting none. The id
    // comes back in the low word of each WM_COMMAND, where Codes checks it.
    void Make(uint32_t type) {
        ASSERT_TRUE(parent.Create(Host(), Rect::FromSize(0, 0, 300, 150), {}, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(combo.Create(parent.GetHwnd(), Rect::FromSize(10, 10, 200, 24), {},
                                 WS_CHILD | WS_VISIBLE | type, 0, 7));
        for (const char16_t* s : {u"alpha", u"beta", u"gamma"}) {
            SendMessage(combo.GetHwnd(), CB_ADDSTRING, 0, LParam(s));
        }
        box = WidgetOf(combo.GetHwnd())->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
    }
    // The notification codes the parent has received since its log was last cleared, in order;
    // they sit in the high word of wParam.
    std::vector<uint16_t> Codes() const {
        std::vector<uint16_t> out;
        for (const auto& e : parent.Only(WM_COMMAND)) {
            EXPECT_EQ(LoWord(e.wParam), 7);
            out.push_back(HiWord(e.wParam));
        }
        return out;
    }
    // Opens the list, moves the highlight to the row and sends the key to the list's view. Return
    // picks the row, Escape closes the list and leaves the selection as it was.
    void Choose(int row, Qt::Key key) {
        box->showPopup();
        box->view()->setCurrentIndex(box->model()->index(row, 0));
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box->view(), &e);
    }

    RecordingWindow parent;
    ComboBoxControl combo;
    QComboBox* box = nullptr;
};

TEST_F(ComboTest, ChoosingAnEntryEndsWithSelEndOkAndCloseUp) {
    Make(CBS_DROPDOWNLIST);
    SetFocus(combo.GetHwnd());
    // Removes the notifications that taking the focus caused.
    parent.log.clear();
    EXPECT_EQ(SendMessage(combo.GetHwnd(), CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(Codes().empty());  // filling the list is no selection change

    Choose(1, Qt::Key_Return);
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(SendMessage(combo.GetHwnd(), CB_GETCURSEL), 1);
    EXPECT_EQ(GetWindowText(combo.GetHwnd()), u"beta");

    parent.log.clear();
    Choose(2, Qt::Key_Escape);
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessage(combo.GetHwnd(), CB_GETCURSEL), 1);

    // The program's own selection sends nothing.
    parent.log.clear();
    EXPECT_EQ(SendMessage(combo.GetHwnd(), CB_SETCURSEL, 2), 2);
    // Starting at -1 searches from the top. The match ignores case but needs the whole string, so
    // ALPHA finds alpha at 0.
    EXPECT_EQ(SendMessage(combo.GetHwnd(), CB_FINDSTRINGEXACT, WParam(-1), LParam(u"ALPHA")), 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ComboTest, ThePickedEntryIsTheSelectionWhileTheListCloses) {
    Make(CBS_DROPDOWNLIST);
    SetFocus(combo.GetHwnd());
    std::vector<std::pair<LResult, std::u16string>> seen;
    // Asks the combo box from inside its own notifications. The selection has to be the new one by
    // CBN_SELENDOK already, although CBN_SELCHANGE follows only after the list has closed.
    parent.handler = [&](MsgId msg, WParam wParam, LParam, LResult&) {
        if (msg == WM_COMMAND && (HiWord(wParam) == CBN_SELENDOK || HiWord(wParam) == CBN_CLOSEUP)) {
            seen.emplace_back(SendMessage(combo.GetHwnd(), CB_GETCURSEL), GetWindowText(combo.GetHwnd()));
        }
        return false;
    };
    Choose(2, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<std::pair<LResult, std::u16string>>{{2, u"gamma"}, {2, u"gamma"}}));
    EXPECT_EQ(SendMessage(combo.GetHwnd(), CB_GETCURSEL), 2);
}

TEST_F(ComboTest, TheWindowIsAsTallAsItsSelectionField) {
    ASSERT_TRUE(parent.Create(Host(), Rect::FromSize(0, 0, 300, 150), {}, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(combo.Create(parent.GetHwnd(), Rect::FromSize(10, 10, 200, 120), {},
                             WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 7));
    // The height asked for is the room of the list.
    EXPECT_LT(GetClientRect(combo.GetHwnd()).Height(), 120);
    // Index -1 addresses the selection field instead of the list's rows. A field of 14 makes the
    // window 20 high, so 6 pixels go to its frame.
    SendMessage(combo.GetHwnd(), CB_SETITEMHEIGHT, WParam(-1), 14);
    EXPECT_EQ(GetClientRect(combo.GetHwnd()).Height(), 20);
    EXPECT_EQ(GetClientRect(combo.GetHwnd()).Width(), 200);
    // Never taller than asked.
    MoveWindow(combo.GetHwnd(), 10, 10, 200, 16, true);
    // The smaller of the two heights wins: 16 asked against 20 needed gives 16, and the 100 asked
    // for below gives 20 again.
    EXPECT_EQ(GetClientRect(combo.GetHwnd()).Height(), 16);
    MoveWindow(combo.GetHwnd(), 10, 10, 200, 100, true);
    EXPECT_EQ(GetClientRect(combo.GetHwnd()).Height(), 20);
}

TEST_F(ComboTest, EditableComboExposesItsEdit) {
    Make(CBS_DROPDOWN);
    ComboBoxInfo info;
    ASSERT_TRUE(GetComboBoxInfo(combo.GetHwnd(), &info));
    ASSERT_TRUE(info.hwndItem);
    EXPECT_EQ(GetParent(info.hwndItem), combo.GetHwnd());
    EXPECT_TRUE(IsWindowVisible(info.hwndItem));

    SetFocus(combo.GetHwnd());
    // Focus set on the combo box passes on to its edit, so GetFocus names the inner window.
    EXPECT_EQ(GetFocus(), info.hwndItem);
    // Typing goes to the edit window, and the parent hears of it as the combo box's change.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(box->lineEdit(), &key);
    EXPECT_EQ(GetWindowText(info.hwndItem), u"z");
    EXPECT_EQ(GetWindowText(combo.GetHwnd()), u"z");
    // CBN_SETFOCUS stems from the SetFocus call above, CBN_EDITCHANGE from the typed key.
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{CBN_SETFOCUS, CBN_EDITCHANGE}));

    parent.log.clear();
    SetWindowText(combo.GetHwnd(), u"beta");
    // The low word is the start and the high word the end, so (1, 3) selects the two middle
    // letters of beta. Neither this nor setting the text from the program may notify the parent.
    SendMessage(combo.GetHwnd(), CB_SETEDITSEL, 0, MakeLParam(1, 3));
    uint32_t start = 0, end = 0;
    SendMessage(combo.GetHwnd(), CB_GETEDITSEL, WParam(&start), LParam(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    EXPECT_TRUE(Codes().empty());
}

}  // namespace
}  // namespace plat::test
