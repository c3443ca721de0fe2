/*
 * Checks CSuggestEdit, an edit field that turns keys, focus changes and a popup's choice into
 * WM_NOTIFY codes for its parent. The fixture places the edit and a second plain window in a
 * parent that records the notifications; ShowPopup opens a SuggestControl related to the edit and
 * hands the popup's handle to the edit. Keys typed in the edit then come out as codes in the
 * parent. A choice in the popup goes to the edit first, which takes over the text and sends one
 * accept code. The set-up helpers clear the records last, so a test sees what its own input
 * caused.
 */
#include <string>
#include <vector>

#include "SuggestTestSupport.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Msg.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "toolkit/SuggestEdit.h"

namespace vuna::test {
namespace {

using plat::Rect;

constexpr int32_t kEditId = 77;

// The dialog-like parent of the edit: keeps the edit's notifications and swallows WM_CLOSE.
class EditParent : public plat::Window {
public:
    // Holds copies of the header's fields, because the header belongs to the sender and is reached
    // through a pointer in lParam while the message is being handled.
    struct Note {
        int32_t code;
        plat::WParam wParam;
        plat::Hwnd from;
        uintptr_t idFrom;
    };
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg == plat::WM_NOTIFY) {
            const auto* h = plat::UnpackPointer<const plat::NotifyHeader>(lParam);
            notes.push_back({h->code, wParam, h->hwndFrom, h->idFrom});
            result = 0;
            return true;
        }
        if (msg == plat::WM_CLOSE) {
            // Counting the request without destroying the window lets a test go on using the
            // parent and the edit after Alt+F4.
            ++closes;
            result = 0;
            return true;
        }
        return false;
    }
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> out;
        for (const Note& n : notes) out.push_back(n.code);
        return out;
    }

    std::vector<Note> notes;
    int closes = 0;
};

class SuggestEditTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        Manager().Initialize(nullptr, 96);
        ASSERT_TRUE(
            parent.Create(Host(), Rect::FromSize(0, 0, 300, 180), {}, plat::WS_CHILD | plat::WS_VISIBLE));
        // A window that is neither the edit nor its popup: a place for the focus to go, and a
        // wrong sender for a notification.
        ASSERT_TRUE(other.Create(parent.GetHwnd(), Rect::FromSize(10, 120, 100, 24), {},
                                 plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override {
        plat::ReleaseCapture();
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }
    // Create takes the focus and so notifies the parent; the queue is drained and the notes are
    // cleared after that. It may be called again in one test, since a second Create replaces the
    // window.
    void MakeEdit(std::u16string_view text, uint32_t extraStyle = 0) {
        ASSERT_TRUE(edit.Create(parent.GetHwnd(), Rect::FromSize(10, 10, 200, 24), text, extraStyle));
        // The id is set once the window exists. It comes back as the wParam of the notifications,
        // while idFrom in their header stays 0.
        plat::SetWindowLong(edit.GetHwnd(), plat::GWL_ID, kEditId);
        plat::test::Drain();
        parent.notes.clear();
    }
    // Needs MakeEdit first, as the edit is both the anchor and the related window. The handle can
    // be passed on only after Show has created the popup, and noActivate leaves the focus in the
    // edit.
    void ShowPopup(int items = 5) {
        popup.Show(plat::GetWindowRect(edit.GetHwnd()), 15, NumberedItems(items), edit.GetHwnd(), true,
                   false);
        edit.SetPopupWindow(popup.GetHwnd());
        plat::test::Drain();
        ASSERT_TRUE(plat::IsWindowVisible(popup.GetHwnd()));
        parent.notes.clear();
    }
    std::pair<uint32_t, uint32_t> Selection() const {
        uint32_t start = 0, end = 0;
        // EM_GETSEL writes both ends through the two pointers. Equal values mean a caret without a
        // selection.
        plat::SendMessage(edit.GetHwnd(), plat::EM_GETSEL, plat::WParam(&start), plat::LParam(&end));
        return {start, end};
    }
    static plat::Point Row(const SuggestControl& list, int64_t line) {
        const TreeListLayout& l = list.Layout();
        const TreeListPane& pane = l.panes[0];
        const int32_t y = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2;
        return plat::ClientToScreen(list.GetHwnd(), {pane.rect.left + 20, y});
    }

    EditParent parent;
    plat::Window other;
    SuggestControl popup;
    CSuggestEdit edit;
};

TEST_F(SuggestEditTest, CreateSelectsAllTakesTheFocusAndSetTextPutsTheCaretAtTheEnd) {
    // Calls Create directly instead of MakeEdit, which would clear the focus code checked below.
    ASSERT_TRUE(edit.Create(parent.GetHwnd(), Rect::FromSize(10, 10, 200, 24), u"first", 0));
    plat::test::Drain();
    EXPECT_EQ(plat::GetFocus(), edit.GetHwnd());
    // "first" has five characters, so the selection from 0 to 5 covers the whole text.
    EXPECT_EQ(Selection(), std::make_pair(0u, 5u));
    EXPECT_EQ(parent.Codes(), std::vector<int32_t>{CSuggestEdit::kFocusIn});
    const uint32_t style = uint32_t(plat::GetWindowLong(edit.GetHwnd(), plat::GWL_STYLE));
    // The caller passed no extra style, so these bits come from Create itself.
    EXPECT_EQ(style & (plat::WS_CHILD | plat::WS_BORDER | plat::ES_AUTOHSCROLL),
              plat::WS_CHILD | plat::WS_BORDER | plat::ES_AUTOHSCROLL);
    Rect format;
    plat::SendMessage(edit.GetHwnd(), plat::EM_GETRECT, 0, plat::PackPointer(&format));
    // The formatting rectangle reaches beyond the 24-pixel window: it starts 10 above its top and
    // ends 5 below its bottom, at 29.
    EXPECT_EQ(format.top, -10);
    EXPECT_EQ(format.bottom, 24 + 5);

    // A second Create replaces the window.
    const plat::Hwnd old = edit.GetHwnd();
    ASSERT_TRUE(edit.Create(parent.GetHwnd(), Rect::FromSize(10, 40, 200, 24), u"second", 0));
    EXPECT_FALSE(plat::IsWindow(old));
    edit.SetText(u"a longer text");
    EXPECT_EQ(plat::GetWindowText(edit.GetHwnd()), u"a longer text");
    EXPECT_EQ(Selection(), std::make_pair(13u, 13u));
}

TEST_F(SuggestEditTest, ArrowsAndPagesWithoutAShownPopupSendNothingAndLeaveTheCaret) {
    MakeEdit(u"abcdef");
    // The caret stands in the middle of six characters, so a move in either direction would show.
    plat::SendMessage(edit.GetHwnd(), plat::EM_SETSEL, 3, 3);
    // No popup yet, then one that was closed again.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed popup" : "no popup");
        // In this round the edit still holds the handle of a popup that has been closed, so having
        // been given a handle must not be enough. Focus and caret are set again to start both
        // rounds alike.
        if (closed) {
            ShowPopup();
            popup.Close();
            plat::SetFocus(edit.GetHwnd());
            plat::test::Drain();
            plat::SendMessage(edit.GetHwnd(), plat::EM_SETSEL, 3, 3);
            parent.notes.clear();
        }
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
            SendKey(edit.GetHwnd(), key);
        }
        EXPECT_TRUE(parent.notes.empty());
        EXPECT_EQ(Selection(), std::make_pair(3u, 3u));
    }
    // Ctrl+Up needs no popup.
    SendKey(edit.GetHwnd(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(parent.Codes(), std::vector<int32_t>{CSuggestEdit::kCtrlUp});
}

// Each key gives exactly one code and leaves the popup open, Escape and Tab included: closing it
// is up to the parent. Page Down gives the same code with Alt as without.
TEST_F(SuggestEditTest, KeysAndFocusChangesWithTheShownPopupGiveTheirCodes) {
    MakeEdit(u"abc");
    ShowPopup();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int32_t code;
    };
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, {}, CSuggestEdit::kDown},
        {Qt::Key_Up, Qt::NoModifier, {}, CSuggestEdit::kUp},
        {Qt::Key_PageDown, Qt::NoModifier, {}, CSuggestEdit::kPageDown},
        {Qt::Key_PageDown, Qt::AltModifier, {}, CSuggestEdit::kPageDown},
        {Qt::Key_PageUp, Qt::NoModifier, {}, CSuggestEdit::kPageUp},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), CSuggestEdit::kTab},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), CSuggestEdit::kEscape},
        {Qt::Key_Up, Qt::ControlModifier, {}, CSuggestEdit::kCtrlUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " mods " << int(c.mods));
        parent.notes.clear();
        SendKey(edit.GetHwnd(), c.key, c.mods, c.text);
        // Tab and Escape are sent with their characters, so this count also shows that key and
        // character together notify once.
        ASSERT_EQ(parent.notes.size(), 1u);
        const EditParent::Note& n = parent.notes[0];
        EXPECT_EQ(n.code, c.code);
        EXPECT_EQ(n.wParam, plat::WParam(kEditId));
        EXPECT_EQ(n.from, edit.GetHwnd());
        EXPECT_EQ(n.idFrom, 0u);
        // The keys reach neither the text nor the popup.
        EXPECT_EQ(plat::GetWindowText(edit.GetHwnd()), u"abc");
        EXPECT_TRUE(plat::IsWindowVisible(popup.GetHwnd()));
    }
    // 27 is Escape's character code. Ctrl+Up came after Escape in the table and has not replaced
    // it.
    EXPECT_EQ(edit.GetEndKey(), 27);

    parent.notes.clear();
    // Moving the focus into the edit's own popup does not count as leaving the field. Coming back
    // does notify, and going to an unrelated window gives the focus-out code.
    plat::SetFocus(popup.GetHwnd());
    EXPECT_TRUE(parent.notes.empty());
    plat::SetFocus(edit.GetHwnd());
    plat::SetFocus(other.GetHwnd());
    EXPECT_EQ(parent.Codes(), (std::vector<int32_t>{CSuggestEdit::kFocusIn, CSuggestEdit::kFocusOut}));
}

// Ctrl+Enter breaks the line in a multi-line edit, does nothing in a single-line one, and sends no
// code in either. Plain Enter accepts in both and leaves the text alone.
TEST_F(SuggestEditTest, CtrlEnterReachesTheEditAndPlainEnterAccepts) {
    struct Case {
        uint32_t style;
        Qt::KeyboardModifiers mods;
        bool lineBreak;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {plat::ES_MULTILINE, Qt::ControlModifier, true, {}},
        {plat::ES_MULTILINE, Qt::NoModifier, false, {CSuggestEdit::kAccept}},
        {0, Qt::ControlModifier, false, {}},
        {0, Qt::NoModifier, false, {CSuggestEdit::kAccept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " mods " << int(c.mods));
        MakeEdit(u"ab", c.style);
        // Create leaves the text selected, and a line break would then replace "ab". SetText puts
        // the caret at the end instead.
        edit.SetText(u"ab");
        SendKey(edit.GetHwnd(), Qt::Key_Return, c.mods, QStringLiteral("\r"));
        const std::u16string text = plat::GetWindowText(edit.GetHwnd());
        EXPECT_EQ(text != u"ab", c.lineBreak) << std::string(text.begin(), text.end());
        if (c.lineBreak) {
            EXPECT_NE(text.find(u'\n'), std::u16string::npos);
        }
        EXPECT_EQ(parent.Codes(), c.codes);
    }
}

TEST_F(SuggestEditTest, ChoosingAnEntryInThePopupReplacesTheTextAndAcceptsOnce) {
    MakeEdit(u"en");
    ShowPopup(6);
    const plat::Hwnd window = popup.GetHwnd();
    // The popup swallows its first move, so the second one is needed to cause a navigation that
    // the edit could react to.
    MoveMouse(window, Row(popup, 0));
    MoveMouse(window, Row(popup, 2));
    // Navigation in the popup is the parent's business; the edit keeps its text.
    EXPECT_EQ(plat::GetWindowText(edit.GetHwnd()), u"en");
    EXPECT_TRUE(parent.notes.empty());
    Click(window, Row(popup, 4));
    EXPECT_EQ(plat::GetWindowText(edit.GetHwnd()), u"entry E");
    // A single accept code is expected, so the closing popup must not add focus codes for the
    // parent.
    EXPECT_EQ(parent.Codes(), std::vector<int32_t>{CSuggestEdit::kAccept});
    EXPECT_FALSE(plat::IsWindow(window));
    EXPECT_EQ(plat::GetFocus(), edit.GetHwnd());

    // A notification that does not come from the edit's popup changes nothing.
    SuggestNotify stray;
    // Apart from its sender this is a complete choice with text, index and action, so it can be
    // turned away on account of the sender alone.
    stray.header.hwndFrom = other.GetHwnd();
    stray.text = u"stray";
    stray.index = 0;
    stray.action = SuggestNotify::kChosen;
    parent.notes.clear();
    plat::SendRecord(edit.GetHwnd(), plat::WM_NOTIFY, 0, stray);
    EXPECT_EQ(plat::GetWindowText(edit.GetHwnd()), u"entry E");
    EXPECT_TRUE(parent.notes.empty());
}

TEST_F(SuggestEditTest, AltF4ClosesTheParentAndTheDialogCodeLeavesEscapeAndF4ToTheDialog) {
    MakeEdit(u"abc");
    // With no popup shown, Alt+F4 is passed to the parent as a close request and gives no code. F4
    // without Alt does neither.
    SendKey(edit.GetHwnd(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(parent.closes, 1);
    EXPECT_TRUE(parent.notes.empty());
    SendKey(edit.GetHwnd(), Qt::Key_F4);
    EXPECT_EQ(parent.closes, 1);
    EXPECT_TRUE(parent.notes.empty());

    // Alt+F4 that arrives as a plain key while the popup shows is an Escape; the edit still sees it.
    ShowPopup();
    // A WM_KEYDOWN sent directly carries no modifiers, so Alt is set in the key state around it
    // and released at once to keep the later checks free of it.
    plat::SetKeyDown(plat::VK_MENU, true);
    plat::SendMessage(edit.GetHwnd(), plat::WM_KEYDOWN, plat::VK_F4, 1);
    plat::SetKeyDown(plat::VK_MENU, false);
    EXPECT_EQ(parent.Codes(), std::vector<int32_t>{CSuggestEdit::kEscape});
    EXPECT_EQ(parent.closes, 1);

    struct Case {
        plat::MsgId message;
        plat::WParam key;
        plat::LResult code;
    };
    // The dialog code 0 leaves a key to the dialog, and DLGC_WANTALLKEYS claims it for the edit.
    // The answer depends on the kind of message as well as on the key number.
    const Case cases[] = {
        {plat::WM_KEYDOWN, plat::VK_ESCAPE, 0},
        {plat::WM_CHAR, 27, 0},
        {plat::WM_KEYDOWN, plat::VK_F4, 0},
        {plat::WM_SYSKEYDOWN, plat::VK_F4, 0},
        {plat::WM_KEYDOWN, plat::VK_RETURN, plat::DLGC_WANTALLKEYS},
        {plat::WM_KEYDOWN, plat::VK_TAB, plat::DLGC_WANTALLKEYS},
        // The character 's' has F4's number.
        {plat::WM_CHAR, u's', plat::DLGC_WANTALLKEYS},
    };
    for (const Case& c : cases) {
        // The message under question travels by pointer in lParam. SendMessage returns only after
        // it has been handled, so a local is enough.
        plat::Msg m{edit.GetHwnd(), c.message, c.key, 0};
        EXPECT_EQ(plat::SendMessage(edit.GetHwnd(), plat::WM_GETDLGCODE, c.key, plat::PackPointer(&m)),
                  c.code)
            << c.message << " " << c.key;
    }
    // A query without a message has nothing to inspect, and the edit claims the keys in general.
    EXPECT_EQ(plat::SendMessage(edit.GetHwnd(), plat::WM_GETDLGCODE, 0, 0),
              plat::LResult(plat::DLGC_WANTALLKEYS));
}

}  // namespace
}  // namespace vuna::test
