/*
 * Drives a plain suggestion combo box and its path-completing variant inside a dialog, through
 * keys, mouse messages and focus changes, and checks the text, the popup, the notifications and
 * the painted pixels. Each test calls Open first: it builds the dialog, keeps a borrowed pointer
 * to the combo box and the handle of its edit, and empties the record of notifications. Input then
 * goes to the edit or the combo window, and whatever the controls report arrives as WM_COMMAND in
 * the dialog, which stores it for comparison. Tests clear that record just before the step they
 * measure. The path tests also run against a small folder tree on disk that lives as long as the
 * fixture.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SuggestTestSupport.h"
#include "platform/drawing/Bitmap.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Notifications.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/WindowSnapshot.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CustomCombobox.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/ThemeColors.h"

namespace vuna::test {
namespace {

constexpr int32_t kComboId = 300;
constexpr uint16_t kCommand = 0;  // a button's own WM_COMMAND

// Everything the dialog hears from its controls, in order: (id, code).
class ComboDialog : public plat::Dialog {
public:
    using Dialog::Dialog;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam, plat::LResult&,
                              uint32_t) override {
        // Low word of wParam is the control id, high word the notification code. The entry is
        // stored before the callback runs, so a callback that looks at heard already finds the
        // current notification there.
        if (msg == plat::WM_COMMAND) {
            heard.emplace_back(plat::LoWord(wParam), plat::HiWord(wParam));
            if (onCommand) onCommand(plat::HiWord(wParam));
        }
        // Reports the message as unhandled even after recording it, so listening does not take the
        // command away from the dialog's own processing.
        return false;
    }
    // Filters by sender and keeps arrival order. Comparing the whole result with an expected
    // vector therefore checks the order and also that nothing else came from that control; the
    // order between two different controls is lost.
    std::vector<uint16_t> CodesOf(int32_t id) const {
        std::vector<uint16_t> out;
        for (const auto& [from, code] : heard)
            if (from == id) out.push_back(code);
        return out;
    }
    std::vector<std::pair<uint16_t, uint16_t>> heard;
    // Runs inside the delivery of the notification, for commands from any control and with the
    // code alone, so a test can look at the combo box at the very moment it announces something.
    std::function<void(uint16_t)> onCommand;
};

template <class Combo>
class ComboFixture : public AppearanceWindowTest {
protected:
    // A dialog with the combo box and the two buttons, the focus in the combo box's edit.
    void Open(std::function<std::unique_ptr<Combo>()> make) {
        // The results go into the members combo, edit and dialog rather than a return value,
        // because the ASSERT macros below need a function returning void.
        plat::DialogTemplate t;
        t.title = u"Combo";
        t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_VISIBLE;
        t.rect = plat::Rect::FromSize(0, 0, 220, 110);
        plat::DialogItem item;
        item.id = kComboId;
        item.style = plat::WS_TABSTOP;
        item.rect = plat::Rect::FromSize(7, 7, 200, 14);
        // Runs when the dialog creates its items. The raw pointer is taken before the move, since
        // afterwards the unique_ptr here is empty and ownership lies with the dialog's side.
        item.make = [this, make] {
            std::unique_ptr<Combo> made = make();
            combo = made.get();
            return std::unique_ptr<plat::Window>(std::move(made));
        };
        t.items.push_back(item);
        t.items.push_back({u"Button",
                           u"OK",
                           plat::IDOK,
                           plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
                           0,
                           plat::Rect::FromSize(100, 90, 50, 14),
                           {}});
        t.items.push_back({u"Button",
                           u"Cancel",
                           plat::IDCANCEL,
                           plat::WS_TABSTOP,
                           0,
                           plat::Rect::FromSize(155, 90, 50, 14),
                           {}});
        dialog = std::make_unique<ComboDialog>(t);
        ASSERT_TRUE(dialog->Create(Host()));
        ASSERT_NE(combo, nullptr);
        // The edit must exist before its handle is fetched; the focus and the keys sent by the
        // tests go to that handle, not to the combo window.
        combo->CreateEditControl();
        edit = combo->GetEditHwnd();
        plat::SetFocus(edit);
        plat::test::Drain();
        // Cleared after the drain, so that notifications caused by creation and by setting the
        // focus do not count in the test that follows.
        dialog->heard.clear();
    }
    void TearDown() override {
        // The window goes first, then the pending messages, then the C++ object, so handlers still
        // have a live dialog while the queue empties. The check covers a test that has already
        // destroyed its window itself.
        if (dialog && dialog->IsWindow()) plat::DestroyWindow(dialog->GetHwnd());
        plat::test::Drain();
        dialog.reset();
        AppearanceWindowTest::TearDown();
    }

    // Typed one character at a time, as keys.
    void Type(std::u16string_view text) {
        for (const char16_t c : text) {
            // Letter key codes are those of the capitals: 'a' (97) gives 65, which is Qt::Key_A,
            // while the text passed along stays "a". Other characters, such as '/', are used as
            // their own key code.
            const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
            SendKey(edit, Qt::Key(upper), Qt::NoModifier, QString(QChar(c)));
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { SendKey(edit, key, mods); }
    // Start and end are offsets in the edit's text; equal values mean a bare caret with nothing
    // selected.
    std::pair<uint32_t, uint32_t> Selection() const {
        uint32_t start = 0;
        uint32_t end = 0;
        plat::SendMessage(edit, plat::EM_GETSEL, plat::PackPointer<plat::WParam>(&start),
                          plat::PackPointer(&end));
        return {start, end};
    }
    void ClickButton() {
        const plat::Rect r = plat::GetClientRect(combo->GetHwnd());
        // Three pixels from the right edge at half height falls in the button strip, which is 16
        // pixels wide at 96 DPI.
        plat::SendMessage(combo->GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON,
                          plat::MakeLParam(r.right - 3, r.bottom / 2));
        plat::test::Drain();
    }
    std::vector<uint16_t> Codes() const { return dialog->CodesOf(kComboId); }
    // Pixels of a colour inside the button strip's frame, as the screen shows it now.
    int ButtonInk(plat::ColorRef color) {
        // Forces any outstanding repaint before the snapshot without running the message queue, so
        // a caller can look at a state that the next queued message would change.
        plat::UpdateWindow(combo->GetHwnd());
        const plat::HBitmap shot = plat::WindowSnapshot::Take(combo->GetHwnd());
        plat::DeviceContext* dc = plat::CreateCompatibleDC(nullptr);
        // The previous bitmap is kept because the snapshot has to be selected out of the device
        // context again before either can be deleted.
        const plat::HBitmap old = dc->SelectObject(shot);
        const plat::Rect r = plat::GetClientRect(combo->GetHwnd());
        // The strip's width follows the screen: 16 pixels at 96 DPI, 24 at 144.
        const int32_t button =
            plat::MulDiv(16, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
        // Counts matching pixels while leaving out the outer row at top and bottom and the last
        // column, where the frame is. At 96 DPI that is 15 columns over the client height less two
        // rows.
        int n = 0;
        for (int32_t y = 1; y < r.bottom - 1; ++y)
            for (int32_t x = r.right - button; x < r.right - 1; ++x) n += dc->GetPixel(x, y) == color;
        dc->SelectObject(old);
        plat::DeleteDC(dc);
        plat::DeleteObject(shot);
        return n;
    }

    std::unique_ptr<ComboDialog> dialog;
    // Borrowed: set by the item factory during Open, and not to be deleted here.
    Combo* combo = nullptr;
    plat::Hwnd edit;
};

using CustomComboboxTest = ComboFixture<CCustomCombobox>;

std::unique_ptr<CCustomCombobox> PlainCombo() { return std::make_unique<CCustomCombobox>(); }

TEST_F(CustomComboboxTest, TheExactTextOfTheOnlySuggestionClosesThePopupAndAPrefixKeepsItOpen) {
    Open(PlainCombo);
    // One item is enough: "alp" is a mere prefix and leaves the popup open, "alpha" equals the
    // item and leaves nothing to suggest.
    combo->SetItems({u"alpha"});
    Type(u"alp");
    EXPECT_TRUE(combo->IsPopupOpen());
    // The popup must not take the focus, or the next characters would miss the edit.
    EXPECT_EQ(plat::GetFocus(), edit);
    Type(u"ha");
    EXPECT_EQ(combo->GetText(), u"alpha");
    EXPECT_FALSE(combo->IsPopupOpen());
    const std::vector<uint16_t> codes = Codes();
    // Three characters from the first call and two from the second; closing the popup adds no
    // further edit change.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), plat::CBN_EDITCHANGE), 5) << "one per typed character";
}

TEST_F(CustomComboboxTest, TheButtonAnnouncesTheListBeforeItOpensAndASecondPressClosesIt) {
    Open(PlainCombo);
    combo->SetItems({u"one", u"two", u"three"});
    // Collects the popup's state at each CBN_DROPDOWN. A result of exactly {false} proves both
    // that there was one announcement and that it came before the list opened.
    std::vector<bool> openAtDropDown;
    dialog->onCommand = [&](uint16_t code) {
        if (code == plat::CBN_DROPDOWN) openAtDropDown.push_back(combo->IsPopupOpen());
    };
    ClickButton();
    EXPECT_EQ(openAtDropDown, std::vector<bool>{false});
    EXPECT_TRUE(combo->IsPopupOpen());
    EXPECT_EQ(combo->GetPopup().GetItems().size(), 3u);
    ClickButton();
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(openAtDropDown.size(), 1u) << "closing announces nothing";

    std::vector<std::u16string> many;
    // Thirty entries, twice the row limit. The letters run from A to Z and start again, so "entry
    // A" to "entry D" occur twice.
    for (int i = 0; i < 30; ++i) many.push_back(u"entry " + std::u16string(1, char16_t(u'A' + i % 26)));
    combo->SetItems(many);
    ClickButton();
    ASSERT_TRUE(combo->IsPopupOpen());
    const TreeListLayout& popup = combo->GetPopup().Layout();
    ASSERT_FALSE(popup.panes.empty());
    EXPECT_EQ(popup.panes[0].visibleLines, CCustomCombobox::kMaxRows) << "at most 15 rows show";
}

TEST_F(CustomComboboxTest, DownBrowsesThePopupAndEnterTakesTheEntryAndKeepsTheFocus) {
    Open(PlainCombo);
    combo->SetItems({u"first", u"second"});
    // The list is not narrowed to the typed prefix: "second" stays reachable below "first", which
    // the selection index 1 further down relies on.
    Type(u"f");
    ASSERT_TRUE(combo->IsPopupOpen());
    dialog->heard.clear();
    // The first Down goes from no selection to entry 0, the second to entry 1. Each sends
    // CBN_SELCHANGE; a third has nowhere to go and must stay silent.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(combo->GetPopup().GetSelection(), 1);
    EXPECT_EQ(combo->GetText(), u"f") << "browsing leaves the text";
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{plat::CBN_SELCHANGE, plat::CBN_SELCHANGE}));
    Key(Qt::Key_Down);
    EXPECT_EQ(Codes().size(), 2u) << "the last entry stays";

    dialog->heard.clear();
    Key(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(combo->GetText(), u"second");
    // Taking an entry sends this one code, with neither CBN_EDITCHANGE nor CBN_SELENDOK beside it,
    // although the text changes.
    EXPECT_EQ(Codes(), std::vector<uint16_t>{CCustomCombobox::kSuggestionTaken});
    EXPECT_TRUE(dialog->CodesOf(plat::IDOK).empty()) << "the dialog did not see Enter";
    EXPECT_EQ(plat::GetFocus(), edit);
}

TEST_F(CustomComboboxTest, EnterWithoutASelectionConfirmsTheTextAndEscapeGoesToTheDialog) {
    Open(PlainCombo);
    combo->SetItems({u"first", u"second"});
    // "x" begins neither item, yet the popup opens. With no entry browsed to, Enter has nothing to
    // take and has to act on the text as typed.
    Type(u"x");
    ASSERT_TRUE(combo->IsPopupOpen());
    dialog->heard.clear();
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Here Enter does two things: the combo box reports the confirmation and the dialog still
    // presses its default button. The two are read separately, so their relative order is not
    // checked.
    EXPECT_EQ(Codes(), std::vector<uint16_t>{plat::CBN_SELENDOK});
    EXPECT_EQ(dialog->CodesOf(plat::IDOK), std::vector<uint16_t>{kCommand}) << "the default button";
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(combo->GetText(), u"x");

    dialog->heard.clear();
    // The popup is closed by now, so Escape reaches the dialog and presses Cancel, leaving the
    // text as it was.
    SendKey(edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(dialog->CodesOf(plat::IDCANCEL), std::vector<uint16_t>{kCommand});
    EXPECT_EQ(combo->GetText(), u"x");
}

TEST_F(CustomComboboxTest, TheFocusLeavingTheBoxClosesThePopupAndGoesWhereItWasSent) {
    Open(PlainCombo);
    combo->SetItems({u"first", u"second"});
    Type(u"f");
    ASSERT_TRUE(combo->IsPopupOpen());
    dialog->heard.clear();
    const plat::Hwnd ok = plat::GetDlgItem(dialog->GetHwnd(), plat::IDOK);
    plat::SetFocus(ok);
    plat::test::Drain();
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(plat::GetFocus(), ok);
    // A single code: closing the popup on the way out is not reported separately.
    EXPECT_EQ(Codes(), std::vector<uint16_t>{plat::CBN_KILLFOCUS});
}

TEST_F(CustomComboboxTest, DisabledTheEditIsHiddenAndTheArrowGrey) {
    Open(PlainCombo);
    const ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    const plat::ColorRef grey = colors[ThemeColors::disabledText].GetColor();
    const plat::ColorRef arrow = colors[ThemeColors::scrollArrow].GetColor();
    // The pixel counts below tell enabled from disabled by these two colours, so they mean
    // something only while the theme keeps them different.
    ASSERT_NE(grey, arrow);
    EXPECT_GT(ButtonInk(arrow), 0);
    EXPECT_TRUE(plat::IsWindowVisible(edit));
    plat::EnableWindow(combo->GetHwnd(), false);
    plat::test::Drain();
    EXPECT_FALSE(plat::IsWindowVisible(edit));
    EXPECT_FALSE(plat::IsWindowEnabled(edit));
    EXPECT_EQ(ButtonInk(arrow), 0);
    // A vertical line one pixel wide gives one grey pixel per scanned row, that is the height less
    // two. With a client height of 22 the line accounts for 20, so a larger count shows that the
    // arrow is grey as well.
    EXPECT_GT(ButtonInk(grey), plat::GetClientRect(combo->GetHwnd()).Height() - 2)
        << "the line and the arrow";
    plat::EnableWindow(combo->GetHwnd(), true);
    plat::test::Drain();
    EXPECT_TRUE(plat::IsWindowVisible(edit));
}

TEST_F(CustomComboboxTest, TheButtonLightsUpUnderTheMouseUntilItLeaves) {
    Open(PlainCombo);
    const plat::ColorRef hot =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::disabledText].GetColor();
    // The highlight shares its colour with other parts of the strip, so the checks compare with
    // this starting count instead of zero.
    const int before = ButtonInk(hot);
    const plat::Rect r = plat::GetClientRect(combo->GetHwnd());
    plat::SendMessage(combo->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(r.right / 2, r.bottom / 2));
    EXPECT_EQ(ButtonInk(hot), before) << "over the edit part";
    plat::SendMessage(combo->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(r.right - 4, r.bottom / 2));
    // More than one extra pixel per row is required, so a single coloured line would not pass for
    // a filled strip. No drain may come before this check, as it would deliver the leave notice.
    EXPECT_GT(ButtonInk(hot), before + r.bottom) << "the strip is filled at once";
    // The harness's mouse is elsewhere: the leave notice comes with the next round of messages.
    plat::test::Drain();
    EXPECT_EQ(ButtonInk(hot), before);
}

TEST_F(CustomComboboxTest, CloseLeavesTheWindowAlive) {
    Open(PlainCombo);
    // The edit is checked along with the combo box, since destroying a parent window would take
    // its children with it.
    plat::SendMessage(combo->GetHwnd(), plat::WM_CLOSE);
    plat::test::Drain();
    EXPECT_TRUE(plat::IsWindow(combo->GetHwnd()));
    EXPECT_TRUE(plat::IsWindow(edit));
}

// Path suggestions ------------------------------------------------------------------------------

class PathTree {
public:
    PathTree() {
        // The process id keeps parallel runs apart. Tests within one process share the path, so
        // whatever is left there is removed before the tree is built.
        root = std::filesystem::temp_directory_path() / ("vuna-combo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        // The names are chosen for their prefixes: "al" fits one entry, while "gam" fits both
        // Gamma and gamut when case is ignored. Folders come first because inner.txt needs Gamma
        // to exist.
        for (const char* d : {"alpha_dir", "Gamma", "gamut"}) std::filesystem::create_directories(root / d);
        for (const char* f : {"beta.log", "with space \"q\".txt", "Gamma/inner.txt"})
            std::ofstream(root / f) << "x";
    }
    ~PathTree() { std::filesystem::remove_all(root); }
    // Without a tail the result has no closing slash. Each byte becomes one UTF-16 unit, which
    // holds for ASCII text.
    std::u16string Path(const std::string& tail = {}) const {
        const std::string s = root.string() + (tail.empty() ? "" : "/" + tail);
        return std::u16string(s.begin(), s.end());
    }
    std::filesystem::path root;
};

class FileOrFolderSuggestTest : public ComboFixture<CFileOrFolderSuggest> {
protected:
    void OpenPaths(bool listFiles) {
        Open([listFiles] { return std::make_unique<CFileOrFolderSuggest>(listFiles); });
    }
    // Pairs each suggestion's text with its image index, so one comparison covers both.
    std::vector<std::pair<std::u16string, int32_t>> Items() const {
        std::vector<std::pair<std::u16string, int32_t>> out;
        for (const SuggestItem& i : combo->GetItems()) out.emplace_back(i.text, i.image);
        return out;
    }
    // As a member it outlives TearDown, so the dialog is gone before the folders are removed.
    PathTree tree;
};

TEST_F(FileOrFolderSuggestTest, AFolderWithOneMatchCompletesWithTheTailSelectedAndBackspaceStopsIt) {
    OpenPaths(true);
    // Setting the text does not complete it; the key typed next is appended and triggers the
    // completion. "alp" then fits only alpha_dir, and the added "ha_dir/" is selected, seven
    // characters from the end of what was typed.
    combo->SetText(tree.Path("al"), true);
    Type(u"p");
    const std::u16string typed = tree.Path("alp");
    const std::u16string full = tree.Path("alpha_dir/");
    EXPECT_EQ(combo->GetText(), full);
    EXPECT_EQ(Selection(), std::make_pair(uint32_t(typed.size()), uint32_t(full.size())));
    // Deleting must not trigger completion, or the tail would return at once and could not be
    // removed with Backspace.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(combo->GetText(), typed) << "the selected tail went and nothing came back";
    // Typing goes on completing.
    Type(u"h");
    EXPECT_EQ(combo->GetText(), full);
}

TEST_F(FileOrFolderSuggestTest, TabAcceptsTheCompletedTailAndThenAPopupEntry) {
    OpenPaths(true);
    // "Gamma" no longer fits gamut, so there is one match and the completed tail is just the
    // slash.
    combo->SetText(tree.Path("Gamm"), true);
    Type(u"a");
    ASSERT_EQ(combo->GetText(), tree.Path("Gamma/"));
    dialog->heard.clear();
    SendKey(edit, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(combo->GetText(), tree.Path("Gamma/"));
    const uint32_t end = uint32_t(tree.Path("Gamma/").size());
    EXPECT_EQ(Selection(), std::make_pair(end, end)) << "the caret at the end";
    EXPECT_TRUE(Codes().empty()) << "the path box refreshes its suggestions instead of telling the parent";
    EXPECT_EQ(plat::GetFocus(), edit) << "Tab did not move on";
    // The suggestions are now those inside the folder; Tab takes the one browsed to.
    ASSERT_TRUE(combo->IsPopupOpen());
    // Gamma holds inner.txt alone, so this count shows that the suggestions were renewed for the
    // folder just accepted.
    ASSERT_EQ(combo->GetItems().size(), 1u);
    Key(Qt::Key_Down);
    // Drops what browsing reported, so that the codes below stem from Tab alone.
    dialog->heard.clear();
    SendKey(edit, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(combo->GetText(), tree.Path("Gamma/inner.txt"));
    EXPECT_EQ(Codes(), std::vector<uint16_t>{plat::CBN_SELENDOK}) << "an existing file was taken";
    EXPECT_EQ(plat::GetFocus(), edit);
}

TEST_F(FileOrFolderSuggestTest, CompletionTakesTheCaseOnDiskAndNamesWithBlanksAndQuotesWhole) {
    OpenPaths(true);
    // Completion compares without regard to case; on this case-sensitive file system the typed
    // case would name nothing, so the text takes the name as it is on disk.
    combo->SetText(tree.Path("gamm"), true);
    Type(u"a");
    EXPECT_EQ(combo->GetText(), tree.Path("Gamma/"));
    // The quotes sit inside the name and belong to it, so they must survive, unlike quotes placed
    // around a whole path.
    combo->SetText(tree.Path("wit"), true);
    Type(u"h");
    EXPECT_EQ(combo->GetText(), tree.Path("with space \"q\".txt"));
}

TEST_F(FileOrFolderSuggestTest, QuotesAroundATypedOrPastedPathGo) {
    OpenPaths(true);
    Type(u"\"");
    EXPECT_EQ(combo->GetText(), u"");
    // Two quotes in front and one behind: the stripping must not depend on a matching pair or stop
    // after the first.
    const std::u16string pasted = u"\"\"" + tree.Path("beta.log") + u"\"";
    // Inserts the text at the caret in one step, as a paste does; the 1 makes the insertion
    // undoable.
    plat::SendMessage(edit, plat::EM_REPLACESEL, 1, plat::PackPointer(pasted.c_str()));
    plat::test::Drain();
    EXPECT_EQ(combo->GetText(), tree.Path("beta.log"));
}

TEST_F(FileOrFolderSuggestTest, FoldersEndWithASlashAndFilesShowOnlyWhenListed) {
    for (const bool files : {true, false}) {
        SCOPED_TRACE(files);
        OpenPaths(files);
        combo->SetText(tree.Path(""), true);
        // The slash turns the folder's own path into a request for its contents. Several entries
        // fit, so nothing is completed and the popup lists them all.
        Type(u"/");
        using List = std::vector<std::pair<std::u16string, int32_t>>;
        // Folders carry an icon only when files are listed too; in a list of folders alone the
        // image index is -1.
        const int32_t folder = files ? CFileOrFolderSuggest::kFolderIcon : -1;
        List expected{
            {tree.Path("Gamma/"), folder}, {tree.Path("alpha_dir/"), folder}, {tree.Path("gamut/"), folder}};
        if (files) {
            expected.emplace_back(tree.Path("beta.log"), CFileOrFolderSuggest::kFileIcon);
            expected.emplace_back(tree.Path("with space \"q\".txt"), CFileOrFolderSuggest::kFileIcon);
        }
        List got = Items();
        // Both sides are sorted because the order of the suggestions is not under test here.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(combo->IsPopupOpen());
        // TearDown handles only the last dialog, so each round destroys its own window before the
        // next Open replaces the object.
        plat::DestroyWindow(dialog->GetHwnd());
        plat::test::Drain();
    }
}

TEST_F(FileOrFolderSuggestTest, ARelativeTextResolvesAgainstTheBaseFolder) {
    OpenPaths(false);
    // A folder that does not exist comes first to show that it does not block the valid one set
    // after it.
    combo->SetBaseFolder(tree.Path("no such folder"));
    combo->SetBaseFolder(tree.Path(""));
    combo->SetText(u"al", true);
    combo->RefreshSuggestions();
    using List = std::vector<std::pair<std::u16string, int32_t>>;
    // The text is relative but the suggestion is the full path below the base folder.
    EXPECT_EQ(Items(), (List{{tree.Path("alpha_dir/"), -1}}));
    EXPECT_EQ(combo->GetText(), u"al") << "a refresh does not complete";
}

TEST_F(FileOrFolderSuggestTest, ConfirmingSends265FirstAndTakingAFileSelEndOkFirst) {
    OpenPaths(true);
    // Nothing in the tree begins with "x", so Enter confirms plain text. The path box sends its
    // own code ahead of the CBN_SELENDOK that the plain combo box sends alone.
    combo->SetText(tree.Path("x"), true);
    dialog->heard.clear();
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{CFileOrFolderSuggest::kTextConfirmed, plat::CBN_SELENDOK}));

    combo->SetText(tree.Path("b"), true);
    Type(u"e");
    ASSERT_EQ(combo->GetText(), tree.Path("beta.log"));
    // The popup stays for the completed tail; browse to the file and take it.
    ASSERT_TRUE(combo->IsPopupOpen());
    Key(Qt::Key_Down);
    dialog->heard.clear();
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(combo->GetText(), tree.Path("beta.log"));
    const std::vector<uint16_t> codes = Codes();
    ASSERT_FALSE(codes.empty());
    // Only the first code is fixed; others may follow it. The check for an empty list above keeps
    // front() valid.
    EXPECT_EQ(codes.front(), plat::CBN_SELENDOK);
    EXPECT_TRUE(dialog->CodesOf(plat::IDOK).empty());
}

}  // namespace
}  // namespace vuna::test
