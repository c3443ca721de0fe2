#include <climits>
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/FavoriteEntryList.h"
#include "dialogs/FavoriteFileChooser.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/NotifyHeader.h"
#include "toolkit/CommandIds.h"

namespace vuna::test {
namespace {

// A favourite set under a list on a recording window that counts the list's -1505 notices.
class FavoriteEntryListTest : public FilterListFixture {
protected:
    void SetUp() override {
        FilterListFixture::SetUp();
        CIFavoriteSetCollection collection(m_config.get()->AddNewFavoriteSetCollection(), false);
        set = collection.createFavoriteSet();
        for (const char16_t* pattern : {u"/var/log/a.log", u"https://example.org/b.log", u"/tmp/*.txt"})
            set.createFilePattern().setPattern(pattern);
        t = std::make_unique<ListUnderTest<FavoriteEntryList>>(Host(), set);
        t->recorder.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
            const auto* header = plat::UnpackPointer<const plat::NotifyHeader>(lParam);
            if (msg == plat::WM_NOTIFY && header && header->code == -1505 &&
                header->hwndFrom == t->list.GetHwnd())
                ++notices;
            return false;
        };
    }
    void TearDown() override {
        SetFavoriteFileChooser({});
        t.reset();
        set = CIFavoriteSet();
        FilterListFixture::TearDown();
    }
    CIFavoriteFileEntry Entry(uint64_t i) const { return set.getFilePatternAt(i); }
    void Commit(int64_t line, int32_t columnId, const char16_t* text) {
        t->Edit(line, columnId);
        TreeListEvent end;
        MakeTreeListTextEvent(end, TreeListEventKind::EditEnded, text, 0, line, t->ColumnOf(columnId),
                              columnId);
        t->list.HandleListEvent(end);
        if (t->list.m_edit.IsWindow()) plat::SendMessage(t->list.m_edit.GetHwnd(), plat::WM_CLOSE);
        if (t->list.m_combo.IsWindow()) plat::SendMessage(t->list.m_combo.GetHwnd(), plat::WM_CLOSE);
    }
    // A press on the open-folder icon at the right end of the pattern cell.
    void ClickFolderIcon(int64_t line) {
        const int32_t column = t->ColumnOf(kFavoriteColumnPattern);
        const int32_t right = TreeListColumnsWidth(t->list.Layout(), column + 1);
        const plat::Point p{right - t->list.Layout().cellInset - 2,
                            ListUnderTest<FavoriteEntryList>::kRow * int32_t(line + 1) + 10};
        t->Mouse(plat::WM_LBUTTONDOWN, p);
        t->Mouse(plat::WM_LBUTTONUP, p);
    }

    CIFavoriteSet set;
    std::unique_ptr<ListUnderTest<FavoriteEntryList>> t;
    int notices = 0;
};

// What each cell shows: the folder icon only on local entries, "n/a" for a URL's time filter,
// a value by the first name that has it.
TEST_F(FavoriteEntryListTest, CellsShowTheEntry) {
    Entry(0).setTimeOffset(45600);
    Entry(1).setTimeOffset(60);
    Entry(2).setTimeOffset(43200);
    Entry(2).setDateOffset(-7);
    Entry(2).setOpen(false);
    const int32_t folder = AppearanceManager::GetInstance().GetImageIndex(kOpenFolderIcon);
    struct Case {
        int64_t line;
        bool icon;
        std::u16string time;
        std::u16string date;
        bool open;
    };
    const Case cases[] = {
        {0, true, u"30 days", u"0", true},
        {1, false, u"n/a", u"0", true},
        {2, true, u" none ", u"-7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TreeListCellInfo pattern = t->Cell(c.line, kFavoriteColumnPattern);
        EXPECT_EQ(std::u16string(pattern.text), std::u16string(Entry(uint64_t(c.line)).getPattern()));
        EXPECT_EQ(
            pattern.imageCount == 1 && pattern.imagesAfterText && int32_t(*pattern.images & 0xFFFF) == folder,
            c.icon);
        EXPECT_EQ(t->Text(c.line, kFavoriteColumnTimeFilter), c.time);
        EXPECT_EQ(t->Text(c.line, kFavoriteColumnDateOffset), c.date);
        EXPECT_EQ(t->Cell(c.line, kFavoriteColumnOpen).kind, eCellKind_CheckBox);
        EXPECT_EQ(t->Checked(c.line, kFavoriteColumnOpen), c.open);
    }
    EXPECT_EQ(TimeFilterNames().size(), 7u);
    EXPECT_EQ(TimeFilterMinutes(u"30 days"), 45600);
}

// Date offsets are read as the leading number, clamped to 32 bits; time filters by exact name.
TEST_F(FavoriteEntryListTest, EditsStoreTheReadValueAndTellTheDialog) {
    struct Case {
        const char16_t* text;
        int value;
    };
    const Case dates[] = {{u"-2", -2},
                          {u" -3", -3},
                          {u"12abc", 12},
                          {u"abc", 0},
                          {u"99999999999", INT_MAX},
                          {u"-99999999999", INT_MIN}};
    for (const Case& c : dates) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const int before = notices;
        Commit(0, kFavoriteColumnDateOffset, c.text);
        EXPECT_EQ(Entry(0).getDateOffset(), c.value);
        EXPECT_EQ(notices, before + 1);
    }
    const Case times[] = {{u"1 week", 10080}, {u"1 WEEK", 0}, {u"30 days", 45600}, {u" none ", 0}};
    for (const Case& c : times) {
        Commit(2, kFavoriteColumnTimeFilter, c.text);
        EXPECT_EQ(Entry(2).getTimeOffset(), c.value);
    }
    Commit(0, kFavoriteColumnPattern, u"");
    EXPECT_EQ(std::u16string(Entry(0).getPattern()), u"");
    // An unchanged value still tells the dialog.
    const int before = notices;
    Commit(2, kFavoriteColumnPattern, Entry(2).getPattern());
    EXPECT_EQ(notices, before + 1);
}

// Editors open by column; a URL's time filter has none; Open toggles at once and tells the
// dialog, as every stored edit does, while the list commands never do.
TEST_F(FavoriteEntryListTest, OpenTogglesAndOnlyEditsNotifyTheDialog) {
    t->Edit(1, kFavoriteColumnTimeFilter);
    EXPECT_FALSE(t->list.m_combo.IsWindow()) << "a URL has no time filter";
    t->Edit(0, kFavoriteColumnTimeFilter);
    EXPECT_TRUE(t->list.m_combo.IsWindow());
    plat::SendMessage(t->list.m_combo.GetHwnd(), plat::WM_CLOSE);
    t->Edit(2, kFavoriteColumnDateOffset);
    ASSERT_NE(t->Editor(), nullptr);
    EXPECT_EQ(t->Editor()->text().toStdU16String(), u"0");
    plat::SendMessage(t->list.m_edit.GetHwnd(), plat::WM_CLOSE);
    notices = 0;

    t->Click(1, kFavoriteColumnOpen, true);
    EXPECT_FALSE(Entry(1).getOpen());
    EXPECT_EQ(notices, 1);
    // A double click on the glyph delivers a click and a double click: two toggles.
    t->DoubleClick(1, kFavoriteColumnOpen, true);
    EXPECT_FALSE(Entry(1).getOpen());
    EXPECT_EQ(notices, 3);
    // No key toggles Open.
    t->list.SelectLine(1, 0, false, false);
    plat::SendMessage(t->list.GetHwnd(), plat::WM_KEYDOWN, plat::VK_SPACE, 1);
    EXPECT_FALSE(Entry(1).getOpen());

    notices = 0;
    t->list.SelectLine(0, 0, false, false);
    t->list.CopySelectedEntry();
    t->list.MoveSelectedEntriesUp();
    t->list.DeleteSelectedEntries();
    t->list.InsertNewEntry();
    if (t->list.m_edit.IsWindow()) {
        // Escape leaves the new entry with its defaults and stores nothing.
        PressKey(t->Editor(), Qt::Key_Escape);
    }
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(set.getFilePatternCount(), 4u);
}

// The folder icon asks for files starting at the pattern (or the last folder for an empty one):
// the first file replaces the pattern, the others are appended at the end.
TEST_F(FavoriteEntryListTest, TheFolderIconTakesChosenFiles) {
    Recent().setLastFileOpenPath(u"/home/user/logs");
    set.createFilePattern();
    set.createFilePattern().setPattern(u"/last.log");
    t->list.SetLineCount(int64_t(set.getFilePatternCount()));
    std::vector<std::u16string> starts;
    std::vector<bool> favourites;
    std::vector<std::u16string> answer;
    SetFavoriteFileChooser([&](std::u16string_view start, bool withFavorites) {
        starts.emplace_back(start);
        favourites.push_back(withFavorites);
        return answer;
    });

    answer = {u"/srv/x/one.log", u"/srv/x/two.log", u"/srv/y/three.log"};
    ClickFolderIcon(3);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], u"/home/user/logs");
    EXPECT_FALSE(favourites[0]);
    ASSERT_EQ(set.getFilePatternCount(), 7u);
    EXPECT_EQ(std::u16string(Entry(3).getPattern()), u"/srv/x/one.log");
    EXPECT_EQ(std::u16string(Entry(4).getPattern()), u"/last.log") << "not after the clicked entry";
    EXPECT_EQ(std::u16string(Entry(5).getPattern()), u"/srv/x/two.log");
    EXPECT_EQ(std::u16string(Entry(6).getPattern()), u"/srv/y/three.log");
    EXPECT_TRUE(Entry(6).getOpen());
    EXPECT_EQ(t->list.Layout().lineCount, 7);
    EXPECT_EQ(std::u16string(Recent().getLastFileOpenPath()), u"/srv/x");
    EXPECT_EQ(t->list.GetSelectedLines(), std::vector<int64_t>{3}) << "the click selected first";
    EXPECT_EQ(notices, 1) << "the dialog hears of the new files";

    // Cancel changes nothing, the last folder included; a URL never asks.
    answer.clear();
    ClickFolderIcon(0);
    EXPECT_EQ(starts.back(), u"/var/log/a.log");
    EXPECT_EQ(std::u16string(Entry(0).getPattern()), u"/var/log/a.log");
    EXPECT_EQ(std::u16string(Recent().getLastFileOpenPath()), u"/srv/x");
    const size_t asked = starts.size();
    answer = {u"/srv/z.log"};
    ClickFolderIcon(1);
    EXPECT_EQ(starts.size(), asked);
    EXPECT_EQ(std::u16string(Entry(1).getPattern()), u"https://example.org/b.log");
    EXPECT_EQ(set.getFilePatternCount(), 7u);
    EXPECT_EQ(notices, 1) << "neither Cancel nor a URL changed anything";
}

// The list's own widths (the setup dialog restores its own over them); no cell below the last entry.
TEST_F(FavoriteEntryListTest, ColumnsAndNoCellBelowTheLastEntry) {
    const auto& columns = t->list.Layout().columns;
    ASSERT_EQ(columns.size(), 4u);
    const int32_t ids[] = {kFavoriteColumnPattern, kFavoriteColumnOpen, kFavoriteColumnTimeFilter,
                           kFavoriteColumnDateOffset};
    const int32_t widths[] = {300, 50, 80, 80};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(columns[i].id, ids[i]) << i;
        EXPECT_EQ(columns[i].width, widths[i]) << i;
    }
    TreeListCellInfo cell;
    EXPECT_FALSE(t->list.GetCellInfo(3, 0, kFavoriteColumnPattern, cell));
    EXPECT_FALSE(t->list.GetCellInfo(-1, 0, kFavoriteColumnPattern, cell));
    EXPECT_TRUE(t->list.GetCellInfo(2, 0, kFavoriteColumnPattern, cell));
}

// Without a chooser of its own the standard open dialog asks: several files that must exist,
// in the pattern's folder.
TEST_F(FavoriteEntryListTest, TheStandardDialogAnswersWithoutAChooser) {
    plat::FileDialogRequest seen;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& a) {
        seen = request;
        a.files = {u"/opt/picked.log"};
        return true;
    });
    ClickFolderIcon(2);
    plat::FileDialog::SetTestHook({});
    EXPECT_EQ(seen.initialFolder, u"/tmp");
    EXPECT_NE(seen.flags & plat::OFN_ALLOWMULTISELECT, 0u);
    EXPECT_NE(seen.flags & plat::OFN_FILEMUSTEXIST, 0u);
    EXPECT_EQ(std::u16string(Entry(2).getPattern()), u"/opt/picked.log");
}

}  // namespace
}  // namespace vuna::test
