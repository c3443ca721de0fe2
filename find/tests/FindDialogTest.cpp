/*
 * Tests the find dialog from outside: settings are stored first, the dialog is opened modeless on
 * a host window, and messages or key presses stand for the user. The results are read from the
 * controls, from the dialog's own setting and from the recent settings it writes on closing. The
 * fixture holds one dialog at a time, and loops over cases destroy its window before they open the
 * next. The recent settings, the recursion flag and the handlers set on the class are shared by
 * dialogs, so tests set what they depend on and clear the handlers after use.
 */
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "find/CFindDialog.h"
#include "find/CFindList.h"
#include "find/FindTexts.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/controls/FileDialog.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/ListColumnStore.h"

namespace vuna::test {
namespace {

using D = CFindDialog;

// The dialog run modeless on the host, driven by the messages its controls would send.
class FindDialogTest : public FindWindowTest {
protected:
    // The window goes before the dialog object, and both before the base fixture takes its part
    // down. A test may have destroyed the window already or opened none.
    void TearDown() override {
        if (m_dialog && plat::IsWindow(m_dialog->GetHwnd())) plat::DestroyWindow(m_dialog->GetHwnd());
        m_dialog.reset();
        FindWindowTest::TearDown();
    }
    // History entries of single expressions, newest first.
    void SetHistory(std::initializer_list<const char16_t*> texts) {
        // Replaces the whole history. Entries are added in the order given, so the first text is
        // entry 0 of the combo box.
        CIRecentSettings recent = Recent();
        recent.get()->ClearMultiFindSetting();
        for (const char16_t* text : texts) {
            CIMultiFindSetting entry(recent.get()->AddNewMultiFindSetting(), false);
            CIFindSetting first(entry.get()->AddNewFindSetting(), false);
            first.setExpression(text);
        }
    }
    // Reads each entry as its display text: a single expression appears bare, a multi-find as its
    // summary.
    std::vector<std::u16string> History() const {
        std::vector<std::u16string> out;
        const CIRecentSettings recent = Recent();
        for (uint64_t i = 0; i < recent.get()->GetMultiFindSettingCount(); ++i) {
            out.push_back(
                DescribeMultiFind(CIMultiFindSetting(recent.get()->GetMultiFindSettingAt(i), false)));
        }
        return out;
    }
    std::vector<std::u16string> Locations() const {
        std::vector<std::u16string> out;
        const CIRecentSettings recent = Recent();
        for (uint64_t i = 0; i < recent.getFindInFilesLocationCount(); ++i) {
            out.emplace_back(recent.getFindInFilesLocationAt(i));
        }
        return out;
    }
    void SetLocations(const std::vector<std::u16string>& locations) {
        CIRecentSettings recent = Recent();
        recent.clearFindInFilesLocation();
        for (const std::u16string& l : locations) recent.addFindInFilesLocation(l.c_str(), true);
    }
    // The default scope is the current file, and flags 1, 2 and 4 make current file, folder and
    // open files available. The reference returned is valid until the next Open, which replaces
    // the dialog.
    D& Open(std::u16string text, int32_t scope = 1, int32_t flags = 1 | 2 | 4) {
        m_dialog = std::make_unique<D>(std::move(text), scope, flags);
        EXPECT_TRUE(m_dialog->Create(Host()));
        plat::ShowWindow(m_dialog->GetHwnd(), plat::SW_SHOW);
        return *m_dialog;
    }
    plat::Hwnd Item(int32_t id) const { return plat::GetDlgItem(m_dialog->GetHwnd(), id); }
    // Builds WM_COMMAND as a control would: id in the low word, notification code in the high
    // word, the control's handle as the last argument.
    void Command(int32_t id, uint16_t code = plat::BN_CLICKED) {
        plat::SendMessage(m_dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(uint16_t(id), code),
                          Item(id).ToLParam());
    }
    void Click(int32_t id) {
        // A radio of a group: the others of it go off as the user's click would.
        plat::CheckDlgButton(m_dialog->GetHwnd(), id, plat::BST_CHECKED);
        Command(id);
    }
    // As in Win32, setting the selection by message sends no notification, so the change is
    // reported by hand.
    void ChooseHistory(int32_t index) {
        plat::SendMessage(Item(D::kExpressionCombo), plat::CB_SETCURSEL, plat::WParam(index));
        Command(D::kExpressionCombo, plat::CBN_SELCHANGE);
    }
    // Sets the text and then reports the edit explicitly, as ChooseHistory does for a selection.
    // It replaces the whole text at once, without single key presses.
    void TypeExpression(const std::u16string& text) {
        plat::SetWindowText(Item(D::kExpressionCombo), text);
        Command(D::kExpressionCombo, plat::CBN_EDITCHANGE);
    }
    void SetPathAndTypes(std::u16string_view path, std::u16string_view types) {
        // The path control is a suggest box with its own text method, while the types combo takes
        // plain window text.
        dynamic_cast<CFileOrFolderSuggest*>(m_dialog->Control(D::kPathCombo))->SetText(path, true);
        plat::SetWindowText(Item(D::kTypesCombo), types);
    }
    bool Checked(int32_t id) const {
        return plat::IsDlgButtonChecked(m_dialog->GetHwnd(), id) == plat::BST_CHECKED;
    }

    std::unique_ptr<D> m_dialog;
};

// Opening with a text puts it in front of the stored history at once, even before a button is
// pressed. Closing with OK or Count moves the chosen entry to the front and drops the initial text
// if another was chosen; Cancel leaves the list as it was on opening.
TEST_F(FindDialogTest, TheInitialTextLeadsTheHistoryUntilOkRebuildsIt) {
    struct Case {
        const char* name;
        int32_t button;
        int32_t chosen;  // -1: the entry of the initial text stays chosen
        std::vector<std::u16string> history;
    };
    const Case cases[] = {
        {"Cancel keeps the entry of the initial text", D::kCancel, -1, {u"error", u"disk", u"old"}},
        {"OK after choosing disk leaves it first, without error", D::kOk, 1, {u"disk", u"old"}},
        {"Count matches stores as OK does", D::kCount, 2, {u"old", u"disk"}},
        {"OK on the initial text", D::kOk, -1, {u"error", u"disk", u"old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHistory({u"disk", u"old"});
        D& dialog = Open(u"error");
        EXPECT_EQ(History(), (std::vector<std::u16string>{u"error", u"disk", u"old"}));
        EXPECT_EQ(Expressions(dialog.GetMultiFindSetting()), std::vector<std::u16string>{u"error"});
        EXPECT_EQ(plat::GetWindowText(Item(D::kExpressionCombo)), u"error");
        // Two temporary settings exist while the dialog is open. Closing must remove them
        // whichever button is used, which the count of 0 below checks.
        EXPECT_EQ(Recent().get()->GetTempMultiFindSettingCount(), 2u);
        // Entry 0 is the initial text, so 1 is "disk" and 2 is "old".
        if (c.chosen >= 0) ChooseHistory(c.chosen);
        Command(c.button);
        EXPECT_EQ(History(), c.history);
        EXPECT_EQ(Recent().get()->GetTempMultiFindSettingCount(), 0u);
        // The bookmark option shows whether the dialog stored its options: Cancel must leave it
        // false. It is set back after each case so that the next one starts from false.
        EXPECT_EQ(Recent().getStoreBookmarks(), c.button != D::kCancel);
        plat::DestroyWindow(dialog.GetHwnd());
        Recent().setStoreBookmarks(false);
    }
}

// Typing over the summary of several expressions leaves one with the new text, and that one keeps
// the type and case option of the first.
TEST_F(FindDialogTest, TypingTurnsAMultiFindIntoOneExpressionWithTheFirstsOptions) {
    CIRecentSettings recent = Recent();
    CIMultiFindSetting entry(recent.get()->AddNewMultiFindSetting(), false);
    entry.setMatchAll(true);
    for (const char16_t* text : {u"a", u"b"}) {
        CIFindSetting e(entry.get()->AddNewFindSetting(), false);
        e.setExpression(text);
        e.setType(3);
        e.setMatchCase(true);
    }
    // With an empty initial text the dialog shows the newest history entry, here the pair "a" and
    // "b".
    D& dialog = Open(u"");
    // Two expressions show the multi-find part and the summary.
    EXPECT_FALSE(dialog.IsMultiFindHidden());
    EXPECT_TRUE(plat::IsWindowVisible(Item(D::kList)));
    EXPECT_EQ(plat::GetWindowText(Item(D::kShowHide)), u"Hide");
    EXPECT_EQ(plat::GetWindowText(Item(D::kExpressionCombo)), u"Multi expression find: \"a\" & \"b\"");
    // Type 3 is the simple pattern, and the radio follows the first expression.
    EXPECT_TRUE(Checked(D::kSimplePatterns));
    EXPECT_TRUE(Checked(D::kMatchCase));
    EXPECT_TRUE(Checked(D::kMatchAll));
    EXPECT_TRUE(plat::IsWindowEnabled(Item(D::kMatchAll)));

    // Typed as a user types it, over the whole summary.
    QComboBox* box = WidgetIn<QComboBox>(Item(D::kExpressionCombo));
    ASSERT_NE(box, nullptr);
    // The whole summary is selected, so the typed letter replaces it.
    box->lineEdit()->selectAll();
    TypeText(box->lineEdit(), u"x");
    // Lets queued messages arrive before the model is read.
    plat::test::Drain();
    const CIMultiFindSetting& model = dialog.GetMultiFindSetting();
    ASSERT_EQ(Expressions(model), std::vector<std::u16string>{u"x"});
    EXPECT_EQ(model.getFindSettingAt(0).getType(), 3);
    EXPECT_TRUE(model.getFindSettingAt(0).getMatchCase());
    // The edit changed the history entry itself.
    EXPECT_EQ(History(), std::vector<std::u16string>{u"x"});
    // One expression: And, Or and Delete are off.
    EXPECT_FALSE(plat::IsWindowEnabled(Item(D::kMatchAll)));
    EXPECT_FALSE(plat::IsWindowEnabled(Item(D::kDelete)));

    // The type radios edit the first expression.
    Click(D::kRegex);
    EXPECT_EQ(model.getFindSettingAt(0).getType(), 1);
    // Show and hide.
    Command(D::kShowHide);
    EXPECT_TRUE(dialog.IsMultiFindHidden());
    EXPECT_FALSE(plat::IsWindowVisible(Item(D::kList)));
    EXPECT_EQ(plat::GetWindowText(Item(D::kShowHide)), u"Show multi find list");
}

// Choosing an entry also puts its summary into the edit field. That text change must not count as
// typing, which would reduce the three expressions to one as in the test before.
TEST_F(FindDialogTest, ChoosingAMultiFindInTheComboKeepsAllItsExpressions) {
    CIRecentSettings recent = Recent();
    SetHistory({u"single"});
    CIMultiFindSetting multi(recent.get()->AddNewMultiFindSetting(), false);
    for (const char16_t* text : {u"a", u"b", u"c"}) {
        CIFindSetting e(multi.get()->AddNewFindSetting(), false);
        e.setExpression(text);
    }
    D& dialog = Open(u"");
    // As the user picks it: the combo box's own selection, with the text it puts in the field.
    QComboBox* box = WidgetIn<QComboBox>(Item(D::kExpressionCombo));
    ASSERT_NE(box, nullptr);
    // The multi-find was added after "single" and so is entry 1.
    box->setCurrentIndex(1);
    plat::test::Drain();
    EXPECT_EQ(dialog.GetHistoryIndex(), 1);
    EXPECT_EQ(Expressions(dialog.GetMultiFindSetting()), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(plat::GetWindowText(Item(D::kExpressionCombo)),
              u"Multi expression find: \"a\" | \"b\" | \"c\"");
}

TEST_F(FindDialogTest, AHistoryEntryWithoutExpressionsGetsAnEmptyOne) {
    // Only a hand-edited configuration holds such an entry.
    CIRecentSettings recent = Recent();
    // Adds an entry with no expressions; the returned reference isn't needed and is released at
    // once.
    recent.get()->AddNewMultiFindSetting()->Release();
    D& dialog = Open(u"");
    // The dialog must add the missing expression on opening, because typing and the option buttons
    // edit the first one.
    ASSERT_EQ(dialog.GetMultiFindSetting().getFindSettingCount(), 1u);
    TypeExpression(u"typed");
    Click(D::kMatchCase);
    EXPECT_EQ(Expressions(dialog.GetMultiFindSetting()), std::vector<std::u16string>{u"typed"});
    EXPECT_TRUE(dialog.GetMultiFindSetting().getFindSettingAt(0).getMatchCase());
}

// Covers where a new expression goes, which line is selected afterwards, and that at least one
// expression is left.
TEST_F(FindDialogTest, InsertAndDeleteKeepOneExpressionAndSelectTheirPlace) {
    D& dialog = Open(u"first");
    CFindList& list = dialog.GetList();
    // With lines 2 and 4 selected the new expression goes to 3 and its editor opens.
    {
        // A setting outside the history is handed to the list, so these five expressions don't
        // touch the stored entries.
        CIMultiFindSetting five = MakeMultiFind({u"a", u"b", u"c", u"d", u"e"});
        list.SetMultiFindSetting(five);
        list.SelectLine(2, 0, false, false);
        list.SelectLine(4, 0, false, true);
        Command(D::kAdd);
        // The new one stands behind "c", the first selected line, and not behind "e".
        EXPECT_EQ(Expressions(five), (std::vector<std::u16string>{u"a", u"b", u"c", u"", u"d", u"e"}));
        EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{3});
        plat::test::Drain();
        QLineEdit* editor = WidgetIn<QLineEdit>(plat::GetFocus());
        ASSERT_NE(editor, nullptr);
        // Closes the editor before the list gets another setting.
        PressKey(editor, Qt::Key_Escape);
        // Choosing entry 0 brings the dialog back to its own setting with "first".
        ChooseHistory(0);
    }
    Command(D::kAdd);
    Command(D::kAdd);
    ASSERT_EQ(dialog.GetMultiFindSetting().getFindSettingCount(), 3u);
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{2});
    // The new line's editor opens from the posted F2.
    plat::test::Drain();
    // 0x1B is the Escape key, which ends the editing.
    plat::SendMessage(list.GetHwnd(), plat::WM_KEYDOWN, 0x1B, 1);
    EXPECT_TRUE(plat::IsWindowEnabled(Item(D::kDelete)));
    EXPECT_EQ(plat::GetWindowText(Item(D::kExpressionCombo)),
              u"Multi expression find: \"first\" | \"\" | \"\"");

    // With the whole list selected, Delete still leaves the first expression and selects it.
    list.SelectAll();
    Command(D::kDelete);
    EXPECT_EQ(Expressions(dialog.GetMultiFindSetting()), std::vector<std::u16string>{u"first"});
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{0});
    // The last expression always stays.
    Command(D::kDelete);
    EXPECT_EQ(dialog.GetMultiFindSetting().getFindSettingCount(), 1u);
}

// A stored location is the path, "||" and the file types. The cases give the list before and after
// closing with OK.
TEST_F(FindDialogTest, LocationsAreStoredUniqueNewestFirstAndAtMostFifty) {
    struct Case {
        const char* name;
        std::vector<std::u16string> before;
        std::u16string path;
        std::u16string types;
        std::vector<std::u16string> after;
    };
    std::vector<std::u16string> fifty;
    // Builds 50 different paths from two letters: index 0 is /dAa, index 26 is /dAb and index 49
    // is /dXb.
    for (int i = 0; i < 50; ++i)
        fifty.push_back(u"/d" + std::u16string(1, char16_t(u'A' + i % 26)) +
                        std::u16string(1, char16_t(u'a' + i / 26)) + u"||*.log");
    // The new location comes first and the oldest, /dXb, is left out, so the length stays at 50.
    std::vector<std::u16string> fiftyAfter = {u"logs||*.log"};
    fiftyAfter.insert(fiftyAfter.end(), fifty.begin(), fifty.end() - 1);
    const Case cases[] = {
        {"an equal older entry is removed",
         {u"x||*.txt", u"logs||*.log", u"y||*.log"},
         u"logs",
         u"*.log",
         {u"logs||*.log", u"x||*.txt", u"y||*.log"}},
        {"an empty path with empty types stores nothing", {u"x||*.txt"}, u"", u"", {u"x||*.txt"}},
        {"the 51st entry falls off", fifty, u"logs", u"*.log", fiftyAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLocations(c.before);
        // Scope 2 is the folder search, the one that uses the path and types.
        Open(u"error", 2);
        SetPathAndTypes(c.path, c.types);
        Command(D::kOk);
        EXPECT_EQ(Locations(), c.after);
        plat::DestroyWindow(m_dialog->GetHwnd());
    }
}

// The stored list mixes good entries with one that has no separator and one that has too many.
// Both bad ones are passed over: their paths aren't offered and they add no types.
TEST_F(FindDialogTest, TheLastLocationFillsPathAndTypesAndEachPatternIsListedOnce) {
    SetLocations({u"/a||*.log", u"/b||*.log", u"/c||*.txt", u"broken", u"/d||*.log||x"});
    D& dialog = Open(u"error", 2);
    (void)dialog;
    EXPECT_EQ(dynamic_cast<CFileOrFolderSuggest*>(m_dialog->Control(D::kPathCombo))->GetText(), u"/a");
    EXPECT_EQ(plat::GetWindowText(Item(D::kTypesCombo)), u"*.log");
    const plat::Hwnd types = Item(D::kTypesCombo);
    // Three usable locations hold two different types, as *.log appears twice.
    ASSERT_EQ(plat::SendMessage(types, plat::CB_GETCOUNT), 2);
    std::vector<std::u16string> listed;
    for (int i = 0; i < 2; ++i) {
        char16_t text[64] = {};
        plat::SendMessage(types, plat::CB_GETLBTEXT, plat::WParam(i), plat::PackPointer(text));
        listed.emplace_back(text);
    }
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"*.log", u"*.txt"}));

    // The drop-down of the path offers the history with a separator after each folder.
    Command(D::kPathCombo, plat::CBN_DROPDOWN);
    const auto& items = dynamic_cast<CFileOrFolderSuggest*>(m_dialog->Control(D::kPathCombo))->GetItems();
    // Three items remain of five stored locations, each joined from folder and types with a slash.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, u"/a/*.log");
    EXPECT_EQ(items[2].text, u"/c/*.txt");
}

// The scope given to the dialog, the mode stored last time and the flags for the available scopes
// together decide the checked radio. Scope 2 follows the stored mode, scope 1 ignores it, and what
// can't be used or isn't known ends at the folder.
TEST_F(FindDialogTest, TheInitialScopeChecksItsRadio) {
    struct Case {
        const char* name;
        int32_t scope;
        int32_t lastFindMode;
        int32_t flags;
        int32_t checked;
        int32_t chosen;
    };
    // Checked and enabled are separate: in the first and fifth case the checked radio is disabled,
    // because its flag is missing.
    const Case cases[] = {
        {"scope 2 takes the last mode 8 even when it is unavailable", 2, 8, 1 | 2 | 4, D::kScopeLast, 8},
        {"scope 4 without flag 4 falls back to the folder", 4, 0, 1 | 2, D::kScopeFolder, 2},
        {"scope 4 with flag 4", 4, 0, 1 | 2 | 4, D::kScopeOpen, 4},
        {"scope 1 whatever the last mode", 1, 8, 1 | 2 | 4 | 8, D::kScopeCurrent, 1},
        {"scope 1 without a view", 1, 0, 2, D::kScopeCurrent, 1},
        {"an unknown scope", 16, 0, 2, D::kScopeFolder, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored mode must be in place before the dialog opens, as it takes part in the first
        // choice.
        Recent().setLastFindMode(c.lastFindMode);
        D& dialog = Open(u"error", c.scope, c.flags);
        for (const int32_t id : {D::kScopeCurrent, D::kScopeFolder, D::kScopeOpen, D::kScopeLast}) {
            EXPECT_EQ(Checked(id), id == c.checked) << id;
        }
        EXPECT_EQ(plat::IsWindowEnabled(Item(D::kScopeLast)), (c.flags & 8) != 0);
        EXPECT_EQ(plat::IsWindowEnabled(Item(D::kScopeCurrent)), (c.flags & 1) != 0);
        // The folder controls go with the folder radio.
        EXPECT_EQ(plat::IsWindowEnabled(Item(D::kTypesCombo)), c.checked == D::kScopeFolder);
        EXPECT_EQ(dialog.GetScopeChoice(), c.chosen);
        Command(D::kOk);
        // OK stores the scope that was really used: an unknown scope 16 is remembered as 2.
        EXPECT_EQ(Recent().getLastFindMode(), c.chosen);
        plat::DestroyWindow(dialog.GetHwnd());
    }
}

// The same text can be right or wrong depending on the type: "(" is an open group as a regular
// expression and a plain character otherwise. A tip is a hint only, so OK must close the dialog in
// each case.
TEST_F(FindDialogTest, ValidationShowsTipsButNeverBlocksClosing) {
    struct Case {
        const char* name;
        int32_t typeRadio;
        std::u16string text;
        bool tip;
    };
    const Case cases[] = {
        {"empty", D::kPlainText, u"", true},
        {"an open group as a regular expression", D::kRegex, u"(", true},
        {"an open group as plain text", D::kPlainText, u"(", false},
        {"a runaway bracket as a simple pattern", D::kSimplePatterns, u"id=[d", true},
        {"a good regular expression", D::kRegex, u"a+b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D& dialog = Open(u"start");
        // The type is chosen before the text is entered, so the check runs with the right rules.
        Click(c.typeRadio);
        TypeExpression(c.text);
        EXPECT_EQ(TipShown(), c.tip);
        Command(D::kOk);
        EXPECT_FALSE(plat::IsWindowVisible(dialog.GetHwnd()));
        // A tip left from the check must disappear together with the dialog.
        EXPECT_FALSE(TipShown());
        plat::DestroyWindow(dialog.GetHwnd());
    }
}

// The flag lives outside the single dialog: it sets the check box on opening and takes its state
// back on OK.
TEST_F(FindDialogTest, TheRecursionFlagIsSharedAndTheSampleFileFillsPathAndTypes) {
    D::RecursionFlag() = true;
    D& dialog = Open(u"error", 2);
    EXPECT_TRUE(Checked(D::kRecursive));
    // Replaces the file dialog with a fixed answer, and is removed right after its one use so that
    // it can't reach other tests.
    D::SetSampleFileAsk(
        [](plat::Hwnd, const std::u16string&) { return std::u16string(u"/var/log/app.log"); });
    Command(D::kBrowse);
    D::SetSampleFileAsk({});
    // The file is split at its last slash: the folder keeps the slash and the name becomes the
    // file type.
    EXPECT_EQ(dynamic_cast<CFileOrFolderSuggest*>(m_dialog->Control(D::kPathCombo))->GetText(), u"/var/log/");
    EXPECT_EQ(plat::GetWindowText(Item(D::kTypesCombo)), u"app.log");
    plat::CheckDlgButton(dialog.GetHwnd(), D::kRecursive, plat::BST_UNCHECKED);
    Command(D::kOk);
    EXPECT_FALSE(D::RecursionFlag());
    EXPECT_EQ(Locations().front(), u"/var/log/||app.log");
    // Set back to the value the test began with, since later dialogs read the same flag.
    D::RecursionFlag() = true;
}

// Runs the browse button twice with the platform's file dialog replaced: first cancelled, then
// answered. Each request is recorded so that its contents can be checked.
TEST_F(FindDialogTest, TheSampleFileIsAskedForInThePathsFolderAndACancelChangesNothing) {
    std::vector<plat::FileDialogRequest> asked;
    std::u16string answer;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& a) {
        asked.push_back(request);
        // An empty answer plays the user's Cancel.
        if (answer.empty()) return false;
        a.files = {answer};
        return true;
    });
    SetLocations({u"/srv/logs||*.txt"});
    Open(u"error", 2);
    Command(D::kBrowse);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, u"Select sample file");
    EXPECT_EQ(asked[0].initialFolder, u"/srv/logs");
    // The proposed name is made from the current type, so *.txt gives FileName.txt.
    EXPECT_EQ(asked[0].fileName, u"FileName.txt");
    EXPECT_EQ(asked[0].kind, plat::FileDialogRequest::Kind::Open);
    EXPECT_EQ(asked[0].flags & plat::OFN_OVERWRITEPROMPT, 0u);
    // After the cancel the types still hold what the stored location gave them.
    EXPECT_EQ(plat::GetWindowText(Item(D::kTypesCombo)), u"*.txt");
    answer = u"/data/app-2026.log";
    Command(D::kBrowse);
    // The hook refers to local variables and has to go before they do.
    plat::FileDialog::SetTestHook({});
    EXPECT_EQ(dynamic_cast<CFileOrFolderSuggest*>(m_dialog->Control(D::kPathCombo))->GetText(), u"/data/");
    EXPECT_EQ(plat::GetWindowText(Item(D::kTypesCombo)), u"app-2026.log");
}

TEST_F(FindDialogTest, HelpOpensTheDialogsTopic) {
    std::u16string topic;
    // The handler writes into a local string, so it is cleared as soon as the command is done.
    D::SetHelpHandler([&topic](std::u16string_view t) { topic = t; });
    Open(u"error");
    Command(D::kHelp);
    D::SetHelpHandler({});
    EXPECT_EQ(topic, u"::/Files/E242044F4BE83C4DB8307B2DB831EFAE.html");
    // The dialog stays open.
    EXPECT_TRUE(plat::IsWindowVisible(m_dialog->GetHwnd()));
}

// Stored widths count only if there is one for each of the eight columns and they aren't all zero.
// Otherwise the built-in widths apply, 500 for the first column and 100 for the last.
TEST_F(FindDialogTest, StoredColumnWidthsApplyOnlyWhenTheyFitTheColumns) {
    struct Case {
        const char* name;
        std::vector<int32_t> stored;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {"nothing stored", {}, 500, 100},
        {"a width per column", {300, 40, 40, 60, 60, 60, 60, 70}, 300, 70},
        {"another number of columns", {300, 40, 40}, 500, 100},
        {"all zero", {0, 0, 0, 0, 0, 0, 0, 0}, 500, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog reads the widths while it is created, so they are stored before Open.
        SaveListColumns(kFindListWidthsKey, c.stored);
        D& dialog = Open(u"error");
        const auto& columns = dialog.GetList().Layout().columns;
        ASSERT_EQ(columns.size(), 8u);
        EXPECT_EQ(columns.front().width, c.first);
        EXPECT_EQ(columns.back().width, c.last);
        EXPECT_EQ(columns[2].title, u"Case");
        EXPECT_EQ(columns[2].id, CFindList::kColumnMatchCase);
        Command(D::kCancel);
        // Closing stores the widths as they are.
        EXPECT_EQ(LoadListColumns(kFindListWidthsKey).size(), 8u);
        plat::DestroyWindow(dialog.GetHwnd());
    }
}

// The stored rectangle is far larger than the host window, so the dialog has to end up with
// exactly the host's rectangle.
TEST_F(FindDialogTest, APlacementLargerThanTheMainWindowShrinksIntoItAndMovingHidesTheTip) {
    AppearanceManager::GetInstance().SetStoredWindowRect(D::kPlacementName, {{500, 400, 3000, 2000}, 96});
    D& dialog = Open(u"");
    EXPECT_EQ(plat::GetWindowRect(dialog.GetHwnd()), plat::GetWindowRect(Host()));
    // The empty expression shows its tip; moving the dialog takes it away.
    dialog.ValidateExpressions();
    EXPECT_TRUE(TipShown());
    // Only the position changes: the no-size flag makes the two zeros for width and height count
    // for nothing.
    plat::SetWindowPos(dialog.GetHwnd(), {}, 60, 50, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    plat::test::Drain();
    EXPECT_FALSE(TipShown());
}

}  // namespace
}  // namespace vuna::test
