#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/ContentFilterEntryList.h"
#include "dialogs/ContentFilterGalleryList.h"
#include "dialogs/FilterListSupport.h"
#include "dialogs/HighlightEntryList.h"
#include "dialogs/HighlightGalleryList.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/core/MenuConstants.h"

namespace vuna::test {
namespace {

class FilterListCellsTest : public FilterListFixture {
protected:
    CIStoredContentFilter ContentFilter(int entries) {
        CIStoredContentFilter filter = Gallery().createFilter();
        for (int i = 0; i < entries; ++i) filter.createFilterSetting();
        return filter;
    }
    CIStoredHighlightFilter HighlightFilter(int entries) {
        CIStoredHighlightFilter filter = Gallery().createHighlightFilter();
        for (int i = 0; i < entries; ++i) filter.createHighlightSetting();
        return filter;
    }
};

// A click on a check glyph toggles once, a click beside it only selects; a double click toggles
// wherever it lands, so on the glyph the value ends as it was.
template <class L>
void ExpectGlyphRules(plat::Hwnd host, typename L::Parent parent, const std::vector<int32_t>& columns) {
    ListUnderTest<L> t(host, parent);
    for (const int32_t id : columns) {
        SCOPED_TRACE(id);
        const bool before = t.Checked(0, id);
        t.Click(0, id, true);
        EXPECT_NE(t.Checked(0, id), before) << "glyph click";
        t.DoubleClick(0, id, true);
        EXPECT_NE(t.Checked(0, id), before) << "glyph double click toggles twice";
        // Narrow columns are all glyph.
        const auto& column = t.list.Layout().columns[size_t(t.ColumnOf(id))];
        if (t.CellPoint(0, id, false).x >=
            TreeListColumnsWidth(t.list.Layout(), t.ColumnOf(id)) + column.width)
            continue;
        t.Click(0, id, false);
        EXPECT_NE(t.Checked(0, id), before) << "beside the glyph";
        t.DoubleClick(0, id, false);
        EXPECT_EQ(t.Checked(0, id), before) << "double click beside toggles once";
    }
}

TEST_F(FilterListCellsTest, CheckGlyphsToggleOnAClickAndEveryDoubleClick) {
    SetRemoteId(u"remote");
    ExpectGlyphRules<ContentFilterEntryList>(Host(), ContentFilter(2), {kColumnActive, kColumnCase});
    ExpectGlyphRules<HighlightEntryList>(
        Host(), HighlightFilter(2),
        {kColumnActive, kColumnCase, kColumnHalt, kColumnExtTrigger, kColumnFullLine, kColumnInline});
    Gallery().get()->Reset();
    Gallery().createFilter();
    Gallery().createHighlightFilter();
    ExpectGlyphRules<ContentFilterGalleryList>(Host(), Gallery(), {kColumnShared});
    ExpectGlyphRules<HighlightGalleryList>(Host(), Gallery(), {kColumnMulti, kColumnShared});
}

// "Shared" switches only while the shared configuration names a remote one; "Multi" always;
// "Type" of a gallery filter switches between "Stop" and "Pass" on double clicks only.
TEST_F(FilterListCellsTest, GalleryFlagsAndTheirConditions) {
    Gallery().createFilter();
    Gallery().createHighlightFilter();
    {
        ListUnderTest<ContentFilterGalleryList> t(Host(), Gallery());
        EXPECT_EQ(t.Text(0, kColumnType), u"Stop");
        t.Click(0, kColumnType, true);
        EXPECT_EQ(t.Text(0, kColumnType), u"Stop");
        t.DoubleClick(0, kColumnType, false);
        EXPECT_EQ(t.Text(0, kColumnType), u"Pass");
        t.Click(0, kColumnShared, true);
        EXPECT_FALSE(t.Checked(0, kColumnShared)) << "no RemoteId";
        EXPECT_EQ(t.list.GetSelectedLines(), std::vector<int64_t>{0});
    }
    {
        ListUnderTest<HighlightGalleryList> t(Host(), Gallery());
        t.Click(0, kColumnShared, true);
        EXPECT_FALSE(t.Checked(0, kColumnShared));
        t.Click(0, kColumnMulti, true);
        EXPECT_TRUE(t.Checked(0, kColumnMulti));
        SetRemoteId(u"remote");
        t.Click(0, kColumnShared, true);
        EXPECT_TRUE(t.Checked(0, kColumnShared));
    }
}

// The Type column by its names: a value without a name shows "Invalid value", the combo box
// stores the chosen name's value and -1 when none was chosen.
TEST_F(FilterListCellsTest, TypeNamesAndTheTypeCombo) {
    CIStoredContentFilter filter = ContentFilter(1);
    CIFindSetting match = filter.getFilterSettingAt(0).getStartMatch();
    ListUnderTest<ContentFilterEntryList> t(Host(), filter);
    struct Case {
        int32_t stored;
        std::u16string shown;
        std::u16string chosen;
        int32_t after;
    };
    const Case cases[] = {
        {0, u"Text", u"Regex", 1},
        {7, u"Invalid value", u"Simple patterns", 3},
        {2, u"WildCards", u"", -1},
        {1, u"Regex", u"regex", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        match.setType(c.stored);
        EXPECT_EQ(t.Text(0, kColumnType), c.shown);
        t.Edit(0, kColumnType);
        ASSERT_TRUE(t.list.m_combo.IsWindow());
        TreeListEvent end;
        MakeTreeListTextEvent(end, TreeListEventKind::EditEnded, c.chosen.c_str(), 0, 0,
                              t.ColumnOf(kColumnType), kColumnType);
        t.list.HandleListEvent(end);
        EXPECT_EQ(match.getType(), c.after);
        plat::SendMessage(t.list.m_combo.GetHwnd(), plat::WM_CLOSE);
    }
}

// A flag clicked on one of several selected highlight entries sets them all to the opposite of the
// clicked entry's value; "Full line" also becomes the default of new highlights.
TEST_F(FilterListCellsTest, HighlightFlagsFollowTheClickedEntryOnEverySelectedLine) {
    CIStoredHighlightFilter filter = HighlightFilter(4);
    filter.getHighlightSettingAt(1).setHaltOutput(true);
    ListUnderTest<HighlightEntryList> t(Host(), filter);
    t.Click(0, kColumnDescription, false);
    t.Click(2, kColumnHalt, true, true);
    EXPECT_EQ(t.list.GetSelectedLines(), (std::vector<int64_t>{0, 1, 2}));
    for (int64_t line : {0, 1, 2}) EXPECT_TRUE(t.Checked(line, kColumnHalt)) << line;
    EXPECT_FALSE(t.Checked(3, kColumnHalt));
    // The clicked entry was off, so all became on; once more turns all off.
    t.Click(1, kColumnHalt, true);
    for (int64_t line : {0, 1, 2}) EXPECT_FALSE(t.Checked(line, kColumnHalt)) << line;

    Recent().setFullLineHighlight(true);
    t.Click(1, kColumnFullLine, true);
    EXPECT_FALSE(Recent().getFullLineHighlight());
}

// A new highlight entry: Active, Full line and Inline ticked, type "Text", black on 255,160,160.
TEST_F(FilterListCellsTest, ANewHighlightEntryShowsTheDefaults) {
    ListUnderTest<HighlightEntryList> t(Host(), HighlightFilter(0));
    t.list.InsertNewEntry();
    ASSERT_EQ(t.list.Count(), 1u);
    for (const int32_t id : {kColumnActive, kColumnFullLine, kColumnInline})
        EXPECT_TRUE(t.Checked(0, id)) << id;
    for (const int32_t id : {kColumnCase, kColumnHalt, kColumnExtTrigger})
        EXPECT_FALSE(t.Checked(0, id)) << id;
    EXPECT_EQ(t.Text(0, kColumnType), u"Text");
    EXPECT_EQ(t.Cell(0, kColumnForeground).kind, eCellKind_Color);
    EXPECT_EQ(t.Cell(0, kColumnForeground).color, plat::ColorRef(0));
    const plat::ColorRef back = t.Cell(0, kColumnBackground).color;
    EXPECT_EQ(back & 0xFF, 255u);
    EXPECT_EQ((back >> 8) & 0xFF, 160u);
    EXPECT_EQ((back >> 16) & 0xFF, 160u);
}

// The check while typing: the tip under the editor while the text does not compile, for Regex
// entries and the galleries' patterns only; a stored invalid expression carries the error icon.
TEST_F(FilterListCellsTest, ExpressionCheckWhileTypingAndOnStoredCells) {
    CIStoredContentFilter filter = ContentFilter(2);
    filter.getFilterSettingAt(0).getStartMatch().setType(1);
    ListUnderTest<ContentFilterEntryList> entries(Host(), filter);
    struct Case {
        const char* name;
        int64_t line;
        std::u16string typed;
        bool tip;
    };
    const Case cases[] = {
        {"an open group in a Regex entry", 0, u"(", true},
        {"the group closed", 0, u"()", false},
        {"a Text entry takes anything", 1, u"(", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HideTitleTip();
        entries.Edit(c.line, kColumnExpression);
        ASSERT_NE(entries.Editor(), nullptr);
        TypeText(entries.Editor(), c.typed);
        EXPECT_EQ(TipShown(), c.tip);
        EXPECT_TRUE(entries.EditorOpen()) << "the tip must not end the edit";
        if (c.tip) {
            const plat::Rect editor = plat::GetWindowRect(entries.list.m_edit.GetHwnd());
            const plat::Rect tip = plat::GetWindowRect(GetTitleTip()->GetHwnd());
            EXPECT_EQ(tip.left, editor.left + editor.Width() * 5 / 100);
            EXPECT_EQ(tip.top, editor.bottom);
        }
        // Escape stores nothing and takes the tip away.
        PressKey(entries.Editor(), Qt::Key_Escape);
        EXPECT_FALSE(TipShown());
        EXPECT_EQ(std::u16string(filter.getFilterSettingAt(uint64_t(c.line)).getStartMatch().getExpression()),
                  u"");
    }
    // Enter stores an invalid expression as typed; the cell then shows the error icon.
    entries.Edit(0, kColumnExpression);
    TypeText(entries.Editor(), u"(");
    PressKey(entries.Editor(), Qt::Key_Return);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(std::u16string(filter.getFilterSettingAt(0).getStartMatch().getExpression()), u"(");
    EXPECT_TRUE(entries.HasErrorIcon(0, kColumnExpression));
    filter.getFilterSettingAt(0).getStartMatch().setType(0);
    EXPECT_FALSE(entries.HasErrorIcon(0, kColumnExpression)) << "only Regex entries are checked";

    Gallery().get()->Reset();
    Gallery().createFilter();
    ListUnderTest<ContentFilterGalleryList> gallery(Host(), Gallery());
    for (const auto& [pattern, tip] :
         {std::pair<std::u16string, bool>{u"*.log", true}, {u".*\\.log", false}}) {
        HideTitleTip();
        gallery.Edit(0, kColumnPattern);
        TypeText(gallery.Editor(), pattern);
        EXPECT_EQ(TipShown(), tip);
        PressKey(gallery.Editor(), Qt::Key_Return);
        EXPECT_EQ(gallery.HasErrorIcon(0, kColumnPattern), tip);
    }
    // A gallery filter without a name is marked too.
    EXPECT_TRUE(gallery.HasErrorIcon(0, kColumnName));
    HideTitleTip();
    gallery.Edit(0, kColumnName);
    TypeText(gallery.Editor(), u"(");
    EXPECT_FALSE(TipShown()) << "names are not expressions";
    PressKey(gallery.Editor(), Qt::Key_Escape);
}

// An edit open while the list shows another filter never lands in the new filter's entry.
TEST_F(FilterListCellsTest, AnOpenEditEndsBeforeTheParentChanges) {
    CIStoredContentFilter first = ContentFilter(1);
    CIStoredContentFilter second = ContentFilter(1);
    ListUnderTest<ContentFilterEntryList> t(Host(), first);
    t.Edit(0, kColumnDescription);
    ASSERT_TRUE(t.EditorOpen());
    TypeText(t.Editor(), u"typed");
    t.list.ReplaceParent(second);
    EXPECT_FALSE(t.EditorOpen());
    // A late end of that edit names line 0, which is now another filter's entry.
    TreeListEvent end;
    MakeTreeListTextEvent(end, TreeListEventKind::EditEnded, u"late", 0, 0, t.ColumnOf(kColumnDescription),
                          kColumnDescription);
    t.list.HandleListEvent(end);
    EXPECT_EQ(std::u16string(second.getFilterSettingAt(0).getDescription()), u"");
    EXPECT_EQ(std::u16string(first.getFilterSettingAt(0).getDescription()), u"");
}

// Colours: the dialog starts at the entry's colour (at none for black), OK stores and Cancel does
// not; the 16 custom colours start white and are shared by every dialog of the list.
TEST_F(FilterListCellsTest, ColourCellsAndTheSharedCustomColours) {
    CIStoredHighlightFilter filter = HighlightFilter(2);
    ListUnderTest<HighlightEntryList> t(Host(), filter);
    struct Seen {
        plat::ColorRef start;
        plat::ColorRef firstCustom;
    };
    std::vector<Seen> seen;
    bool accept = true;
    plat::ColorRef answer = 0x123456;
    plat::ColorDialog::SetTestHook([&](plat::ColorRef& color, plat::CustomColors& custom) {
        seen.push_back({color, custom[0]});
        custom[0] = 0x00FF00;
        if (accept) color = answer;
        return accept;
    });
    t.DoubleClick(0, kColumnForeground, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].start, plat::ColorRef(0)) << "black opens without a start colour";
    EXPECT_EQ(seen[0].firstCustom, plat::ColorRef(0xFFFFFF));
    EXPECT_EQ(filter.getHighlightSettingAt(0).getForeground(), 0x123456);

    accept = false;
    t.DoubleClick(1, kColumnBackground, false);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].start, plat::ColorRef(0xA0A0FF));
    EXPECT_EQ(seen[1].firstCustom, plat::ColorRef(0x00FF00)) << "the custom colours are shared";
    EXPECT_EQ(filter.getHighlightSettingAt(1).getBackground(), 0xA0A0FF);
    plat::ColorDialog::SetTestHook(nullptr);
    HighlightCustomColors().fill(0xFFFFFF);
}

// "Swap colors" on a right-clicked line that was not selected swaps that line only; "Swap all
// colors" every entry, and twice restores them.
TEST_F(FilterListCellsTest, SwapColoursFromTheContextMenu) {
    CIStoredHighlightFilter filter = HighlightFilter(3);
    for (uint64_t i = 0; i < 3; ++i) {
        filter.getHighlightSettingAt(i).setForeground(int(i + 1));
        filter.getHighlightSettingAt(i).setBackground(int(0x100 * (i + 1)));
    }
    ListUnderTest<HighlightEntryList> t(Host(), filter);
    t.list.SelectLine(0, 0, false, false);
    uint32_t choice = ID_SWAP_COLORS;
    std::vector<std::u16string> offered;
    const plat::MenuPopupChooser previous = plat::SetMenuPopupChooser([&](plat::HMenu menu, plat::Point) {
        offered.clear();
        for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
            offered.push_back(plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION));
        return choice;
    });
    const plat::Point at = t.CellPoint(2, kColumnDescription, false);
    t.Mouse(plat::WM_RBUTTONDOWN, at);
    t.Mouse(plat::WM_RBUTTONUP, at);
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"Swap colors", u"Swap all colors"}));
    EXPECT_EQ(t.list.GetSelectedLines(), std::vector<int64_t>{2});
    EXPECT_EQ(filter.getHighlightSettingAt(2).getForeground(), 0x300);
    EXPECT_EQ(filter.getHighlightSettingAt(2).getBackground(), 3);
    EXPECT_EQ(filter.getHighlightSettingAt(0).getForeground(), 1);

    choice = ID_SWAP_ALL_COLORS;
    t.Mouse(plat::WM_RBUTTONDOWN, at);
    t.Mouse(plat::WM_RBUTTONUP, at);
    EXPECT_EQ(filter.getHighlightSettingAt(0).getForeground(), 0x100);
    EXPECT_EQ(filter.getHighlightSettingAt(2).getForeground(), 3);
    t.Mouse(plat::WM_RBUTTONDOWN, at);
    t.Mouse(plat::WM_RBUTTONUP, at);
    EXPECT_EQ(filter.getHighlightSettingAt(0).getForeground(), 1);
    EXPECT_EQ(filter.getHighlightSettingAt(1).getBackground(), 0x200);
    plat::SetMenuPopupChooser(previous);
}

}  // namespace
}  // namespace vuna::test
