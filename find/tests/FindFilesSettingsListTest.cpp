/*
 * Drives the settings list of a file search through its window and events, as a user would, and
 * compares the rows shown with the stored pattern. The fixture builds one list over one pattern
 * under a fixed clock; its helpers open a row's editor, type or choose, end the edit with a key
 * and drain the messages. The tests then read the result from two sides: the cell text and icon
 * count, and the pattern's getters. The folder and time tests also watch the warning tip, which
 * appears for a missing folder or for bounds that exclude each other.
 */
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "engine/FindFilesSettings.h"
#include "find/CFindFilesSettingsList.h"
#include "orvik/Calendar.h"
#include "orvik/TextConvert.h"
#include "platform/controls/DateTimePickerControl.h"
#include "platform/core/ControlMessages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ListDate.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;
using S = CFindFilesSettingsList;

// 1 June 2024 12:00 UTC as a Calendar minute count.
const uint32_t kNow = Calendar::getDay(2024, 6, 1) * 1440 + 12 * 60;

// Makes the in-place editors and the edited row number public, so that the tests can find the open
// editor and its row. It changes no behaviour.
class SettingsList : public S {
public:
    using TreeListControlCore::m_combo;
    using TreeListControlCore::m_date;
    using TreeListControlCore::m_edit;
    using TreeListControlCore::m_editLine;
};

class FindFilesSettingsListTest : public FindWindowTest {
protected:
    void SetUp() override {
        FindWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        // The clock is set on the class, not on this list, so it would outlast the test if
        // TearDown did not replace it. Ages are counted back from it, which keeps the expected
        // dates the same on every day the tests run.
        S::SetNowMinutes([] { return kNow; });
        pattern =
            CIFindFilesPattern(GetConfigFactory()->CreateConfigObject(::FindFilesPattern::kTypeId), false);
        pattern.setMask(u"*.txt");
        ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}, u"", 0, 0, 1080));
        list.SetFont(AppearanceManager::GetInstance().GetDefaultFont());
        list.InitializeMetrics();
        list.AddSettingsColumns();
        list.SetPattern(pattern);
        plat::UpdateWindow(list.GetHwnd());
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp fails, so the window may not exist here.
        if (list.GetHwnd()) plat::DestroyWindow(list.GetHwnd());
        S::SetNowMinutes({});
        FindWindowTest::TearDown();
    }
    std::u16string Value(int32_t row, int32_t* images = nullptr) {
        TreeListCellInfo cell;
        EXPECT_TRUE(list.GetCellInfo(row, 1, 1, cell));
        if (images) *images = cell.imageCount;
        return cell.text;
    }
    std::u16string Label(int32_t row) {
        TreeListCellInfo cell;
        EXPECT_TRUE(list.GetCellInfo(row, 0, 0, cell));
        return cell.text;
    }
    // SendMessage returns only after the list has handled the request, so callers can look for the
    // editor at once, without draining.
    void Request(int32_t row) {
        plat::SendMessage(list.GetHwnd(), S::EditItemMessageId(), 1, plat::LParam(row));
    }
    // Gives null when no text editor is open; the tests also use this to show that nothing was
    // opened.
    QLineEdit* Edit() {
        return list.m_edit.IsWindow() ? WidgetIn<QLineEdit>(list.m_edit.GetHwnd()) : nullptr;
    }
    QComboBox* Combo() {
        return list.m_combo.IsWindow() ? WidgetIn<QComboBox>(list.m_combo.GetHwnd()) : nullptr;
    }
    // Opens the row's text editor and ends it with the key after the text.
    void Type(int32_t row, std::u16string_view text, Qt::Key key = Qt::Key_Return,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Request(row);
        QLineEdit* edit = Edit();
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_NE(edit, nullptr) << row;
        // The editor opens with the stored value, and typing without clearing would add to it.
        edit->clear();
        TypeText(edit, text);
        PressKey(edit, key, mods);
        // Callers look at the pattern, the tip and the next row's editor only after this.
        plat::test::Drain();
    }
    void Choose(int32_t index) {
        QComboBox* box = Combo();
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(index);
        PressKey(box, Qt::Key_Return);
        plat::test::Drain();
    }
    // Hands the event straight to the list, so no icon coordinates are needed. Icons count from 0
    // at the left, and the result tells whether the list took the click.
    bool ClickIcon(int32_t row, int32_t icon) {
        TreeListEvent event(Kind::ImageClick);
        event.line = row;
        event.column = 1;
        event.columnId = 1;
        event.iconFromLeft = icon;
        return list.HandleListEvent(event);
    }
    void SetTimes(uint32_t newer, uint32_t older) {
        pattern.setMinTime(newer);
        pattern.setMaxTime(older);
        // Handing the pattern over again makes the list check it, so the tip is up to date when
        // this returns. An age that should count must be set before the call.
        list.SetPattern(pattern);
    }

    SettingsList list;
    // Shared with the list: accepted edits can be read here, and a value set here shows in the
    // list without another SetPattern.
    CIFindFilesPattern pattern;
};

TEST_F(FindFilesSettingsListTest, AFreshPatternShowsItsDefaults) {
    struct Row {
        const char16_t* label;
        const char16_t* value;
        int32_t images;
    };
    // One entry per row in display order; the loop below indexes it up to kRowCount, so a new row
    // needs an entry here. Only the two time rows carry an icon while unset.
    const Row rows[] = {
        {u"Mask:", u"*.txt", 0},  {u"Type", u"Files", 0},   {u"Folders:", u"<all drives>", 0},
        {u"Content:", u"", 0},    {u"Min size:", u"-", 0},  {u"Max size:", u"-", 0},
        {u"Newer than:", u"", 1}, {u"Older than:", u"", 1}, {u"Excludes:", u"", 0},
    };
    for (int32_t r = 0; r < S::kRowCount; ++r) {
        SCOPED_TRACE(r);
        int32_t images = -1;
        EXPECT_EQ(Label(r), rows[r].label);
        EXPECT_EQ(Value(r, &images), rows[r].value);
        EXPECT_EQ(images, rows[r].images);
    }
    TreeListCellInfo cell;
    // Row 9 is the first one past the rows 0 to 8.
    EXPECT_FALSE(list.GetCellInfo(9, 1, 1, cell));
    EXPECT_FALSE(TipShown());
}

TEST_F(FindFilesSettingsListTest, EachTextRowStoresWhatIsTyped) {
    // Above 2147483647, so a signed 32-bit size on the way to the editor would spoil the digits
    // checked at the end.
    pattern.setMaxSize(3000000000ull);
    struct Case {
        int32_t row;
        const char16_t* typed;
        const char16_t* shown;
    };
    // The cases run in order on the same pattern: "none" comes last of the sizes and leaves 0. The
    // folder text is split at semicolons, trimmed, freed of empty parts and sorted, so " /tmp ;
    // /;;/dev" becomes "/;/dev;/tmp".
    const Case cases[] = {
        {S::kRowMask, u"*.log;*.txt", u"*.log;*.txt"},
        {S::kRowContent, u"timeout", u"timeout"},
        {S::kRowExcludes, u"/proc;/sys", u"/proc;/sys"},
        {S::kRowMinSize, u"10k", u"10 KB"},
        {S::kRowMinSize, u"1m", u"1.0 MB"},
        {S::kRowMinSize, u"none", u"-"},
        {S::kRowFolders, u" /tmp ; /;;/dev", u"/;/dev;/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.typed));
        Type(c.row, c.typed);
        EXPECT_EQ(Value(c.row), c.shown);
    }
    EXPECT_EQ(pattern.getMask(), std::u16string(u"*.log;*.txt"));
    EXPECT_EQ(pattern.getMinSize(), 0u);
    EXPECT_EQ(GetFoldersText(pattern), u"/;/dev;/tmp");
    EXPECT_FALSE(TipShown()) << "existing folders pass the check";
    // The size editor opens with all digits of the stored bytes.
    Request(S::kRowMaxSize);
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Edit()->text().toStdString(), "3000000000");
}

TEST_F(FindFilesSettingsListTest, TheTypeIsChosenFromItsThreeChoices) {
    Request(S::kRowType);
    QComboBox* box = Combo();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2).toStdString(), "Files and folders");
    EXPECT_EQ(box->currentIndex(), 0);
    Choose(2);
    // The stored type is not the box index: index 2 is stored as 3.
    EXPECT_EQ(pattern.getSearchType(), 3);
    EXPECT_EQ(Value(S::kRowType), u"Files and folders");
}

TEST_F(FindFilesSettingsListTest, TabMovesToTheNextRowsEditorAndWrapsEscapeStoresNothing) {
    Type(S::kRowExcludes, u"/x", Qt::Key_Tab);
    EXPECT_EQ(pattern.getExcludes(), std::u16string(u"/x"));
    ASSERT_NE(Edit(), nullptr) << "Tab from Excludes opens Mask";
    EXPECT_EQ(list.m_editLine, S::kRowMask);
    EXPECT_EQ(Edit()->text().toStdString(), "*.txt");
    // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier.
    PressKey(Edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    plat::test::Drain();
    ASSERT_NE(Edit(), nullptr) << "Shift+Tab from Mask opens Excludes";
    EXPECT_EQ(list.m_editLine, S::kRowExcludes);
    PressKey(Edit(), Qt::Key_Escape);
    plat::test::Drain();

    // Escape neither stores nor checks: a missing folder typed and cancelled shows no tip.
    Type(S::kRowFolders, u"/no/such/folder", Qt::Key_Escape);
    EXPECT_EQ(GetFoldersText(pattern), u"");
    EXPECT_FALSE(TipShown());
    Type(S::kRowFolders, u"/no/such/folder");
    EXPECT_TRUE(TipShown()) << "the accepted edit is checked";
    EXPECT_EQ(GetFoldersText(pattern), u"/no/such/folder") << "and stored anyway";
}

TEST_F(FindFilesSettingsListTest, TheTimeRowsIconsClearTheBoundOrOpenTheAgeChoices) {
    // Not set: the one icon opens the choices.
    EXPECT_TRUE(ClickIcon(S::kRowNewer, 0));
    EXPECT_TRUE(list.AgeChoiceMode());
    ASSERT_NE(Combo(), nullptr);
    EXPECT_EQ(Combo()->count(), 10);
    EXPECT_EQ(Combo()->currentText().toStdString(), "None");
    // The age is stored as the index of the choice, not as days: 3 stands for 7 days back, while 2
    // is one day back.
    Choose(3);
    int32_t images = 0;
    EXPECT_EQ(pattern.getMinTimeDist(), 3);
    EXPECT_EQ(Value(S::kRowNewer, &images), u"7 days back");
    EXPECT_EQ(images, 2);
    // Set: icon 1 opens the choices on the current one, icon 0 clears time and age.
    pattern.setMinTime(kNow - 100);
    EXPECT_TRUE(ClickIcon(S::kRowNewer, 1));
    ASSERT_NE(Combo(), nullptr);
    EXPECT_EQ(Combo()->currentText().toStdString(), "7 days back");
    PressKey(Combo(), Qt::Key_Escape);
    plat::test::Drain();
    EXPECT_TRUE(ClickIcon(S::kRowNewer, 0));
    EXPECT_EQ(pattern.getMinTime(), 0u);
    EXPECT_EQ(pattern.getMinTimeDist(), 0);
    EXPECT_EQ(Value(S::kRowNewer, &images), u"");
    EXPECT_EQ(images, 1);
    EXPECT_FALSE(ClickIcon(S::kRowMask, 0)) << "other rows have no icons";
}

TEST_F(FindFilesSettingsListTest, APickedDateShowsTheDateAndSetsTheAgeBackToNone) {
    pattern.setMaxTimeDist(2);
    Request(S::kRowOlder);
    ASSERT_TRUE(list.m_date.IsWindow());
    EXPECT_FALSE(list.AgeChoiceMode());
    plat::SystemTime shown{};
    plat::SendMessage(list.m_date.GetHwnd(), plat::DTM_GETSYSTEMTIME, 0, plat::PackPointer(&shown));
    // Age 2 is one day, or 1440 minutes: from 1 June 12:00 the picker goes back to 31 May 12:00.
    const SYSTEMTIME dayBack = Calendar::getSystemTimeFromMinutes(kNow - 1440);
    EXPECT_EQ(shown.wDay, dayBack.wDay) << "the picker opens at now minus the age";
    // The third field is the day of the week, so this is 10 May 2024, 08:30:45. The pattern counts
    // whole minutes, and the 45 seconds are dropped: 8 * 60 + 30 = 510 minutes into the day.
    plat::SystemTime picked{2024, 5, 0, 10, 8, 30, 45, 0};
    plat::SendMessage(list.m_date.GetHwnd(), plat::DTM_SETSYSTEMTIME, 0, plat::PackPointer(&picked));
    PressKey(WidgetIn<QDateTimeEdit>(list.m_date.GetHwnd()), Qt::Key_Return);
    plat::test::Drain();
    EXPECT_EQ(pattern.getMaxTimeDist(), 0);
    EXPECT_EQ(pattern.getMaxTime(), Calendar::getDay(2024, 5, 10) * 1440 + 8 * 60 + 30);
    int32_t images = 0;
    EXPECT_EQ(Value(S::kRowOlder, &images),
              Calendar::getString(Calendar::getSystemTimeFromMinutes(pattern.getMaxTime()), false));
    EXPECT_EQ(images, 2);
}

TEST_F(FindFilesSettingsListTest, ContradictoryTimesShowTheTipUnderOlderThan) {
    const uint32_t may10 = Calendar::getDay(2024, 5, 10) * 1440;
    const uint32_t may1 = Calendar::getDay(2024, 5, 1) * 1440;
    struct Case {
        const char* name;
        uint32_t newer, older;
        int32_t newerAge;
        bool tip;
    };
    // A bound of 0 is not set and contradicts nothing. In the third case age 2 means newer than
    // kNow - 1440, which is later than the older bound of kNow - 7 * 1440, so no file could match.
    const Case cases[] = {
        {"newer after older", may10, may1, 0, true},
        {"in order", may1, may10, 0, false},
        {"one day back against last week", 0, kNow - 7 * 1440, 2, true},
        {"only the age", 0, 0, 2, false},
        {"only the older bound", 0, may1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every case, also to 0, because the pattern keeps the age of the case before.
        pattern.setMinTimeDist(c.newerAge);
        SetTimes(c.newer, c.older);
        EXPECT_EQ(TipShown(), c.tip);
    }
    SetTimes(may10, may1);
    ASSERT_TRUE(TipShown());
    // A tenth of the label column in, under the row.
    const plat::Rect row = list.GetLineRect(S::kRowOlder, -1);
    // The row rectangle is in client coordinates, while the tip point is compared in screen
    // coordinates.
    const plat::Point origin = plat::ClientToScreen(list.GetHwnd(), {0, row.bottom});
    const int32_t labelWidth = list.Layout().columns[0].width;
    EXPECT_EQ(list.LastTipPoint().x, origin.x + labelWidth / 10);
    EXPECT_EQ(list.LastTipPoint().y, origin.y);
    // Clearing by the icon runs no check: the tip stays until the next one.
    EXPECT_TRUE(ClickIcon(S::kRowOlder, 0));
    EXPECT_TRUE(TipShown());
    list.RunChecks();
    EXPECT_FALSE(TipShown());
}

TEST_F(FindFilesSettingsListTest, ADoubleClickOpensTheValueEditorButNotOnALabel) {
    TreeListEvent label(Kind::DoubleClick);
    label.line = S::kRowMask;
    label.column = 0;
    EXPECT_FALSE(list.HandleListEvent(label));
    // Drained before looking, so that an editor opened by a posted message would be noticed too.
    plat::test::Drain();
    EXPECT_EQ(Edit(), nullptr);
    TreeListEvent value(Kind::DoubleClick);
    value.line = S::kRowContent;
    value.column = 1;
    EXPECT_FALSE(list.HandleListEvent(value)) << "the tree-list's own handling still runs";
    plat::test::Drain();
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(list.m_editLine, S::kRowContent);
}

// The picker is given 2 January 2000, 10:20: the time must survive while the date gives way to
// today's. Today is read from Calendar, not from the fixed kNow.
TEST_F(FindFilesSettingsListTest, ATimePickerKeepsTheGivenTimeOnTodaysDate) {
    CListDate picker;
    ASSERT_TRUE(
        picker.Create(list.GetHwnd(), 6, 1, {100, 100, 280, 120}, 0x800, {2000, 1, 0, 2, 10, 20, 0, 0}));
    plat::SystemTime shown{};
    plat::SendMessage(picker.GetHwnd(), plat::DTM_GETSYSTEMTIME, 0, plat::PackPointer(&shown));
    const SYSTEMTIME today = Calendar::getLocalTime();
    EXPECT_EQ(shown.wYear, today.wYear);
    EXPECT_EQ(shown.wMonth, today.wMonth);
    EXPECT_EQ(shown.wDay, today.wDay);
    EXPECT_EQ(shown.wHour, 10);
    EXPECT_EQ(shown.wMinute, 20);
    plat::DestroyWindow(picker.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
