// The alias-set and alias lists of the alias editor as a user works them: clicks, keys and
// edits through the lists' own event handling, over a gallery of the test's own.
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/AliasLists.h"
#include "dialogs/FilterListSupport.h"

namespace vuna::test {
namespace {

class AliasListsTest : public FilterListFixture {
protected:
    // A set of aliases with these texts, every one on unless listed in off.
    CIStoredAliases Aliases(std::initializer_list<const char16_t*> texts, std::vector<int> off = {}) {
        CIStoredAliases set = Gallery().createStoredAlias();
        int i = 0;
        for (const char16_t* text : texts) {
            CIAlias alias = set.createAlias();
            alias.setText(text);
            alias.setActive(std::find(off.begin(), off.end(), i++) == off.end());
        }
        return set;
    }
    static std::vector<bool> Active(const CIStoredAliases& set) {
        std::vector<bool> all;
        for (uint64_t i = 0; i < set.getAliasCount(); ++i) all.push_back(set.getAliasAt(i).getActive());
        return all;
    }
    std::u16string Names() const {
        std::u16string all;
        for (uint64_t i = 0; i < Gallery().getStoredAliasCount(); ++i)
            all += Gallery().getStoredAliasAt(i).getName();
        return all;
    }
    template <class L>
    static std::vector<std::tuple<std::u16string, int32_t, int32_t>> Columns(const L& list) {
        std::vector<std::tuple<std::u16string, int32_t, int32_t>> all;
        for (const auto& c : list.Layout().columns) all.emplace_back(c.title, c.width, c.id);
        return all;
    }
    template <class L>
    static void Key(L& list, uint32_t vk, bool shift = false) {
        TreeListEvent key;
        key.kind = TreeListEventKind::KeyDown;
        key.value = int32_t(vk);
        key.shift = shift;
        list.HandleListEvent(key);
    }
};

TEST_F(AliasListsTest, ColumnsOfBothListsStayWhenAnotherSetIsShown) {
    ListUnderTest<AliasEntryList> entries(Host(), Aliases({u"a"}));
    const std::vector<std::tuple<std::u16string, int32_t, int32_t>> aliasColumns{
        {u"Active", 65, 4}, {u"Text", 240, 13}, {u"Replacement", 240, 14}};
    EXPECT_EQ(Columns(entries.list), aliasColumns);
    EXPECT_EQ(entries.list.GetEditColumn(), 1);
    entries.list.ReplaceParent(Aliases({u"b", u"c"}));
    EXPECT_EQ(Columns(entries.list), aliasColumns);
    EXPECT_EQ(entries.list.Count(), 2u);

    ListUnderTest<AliasSetList> sets(Host(), Gallery());
    EXPECT_EQ(Columns(sets.list), (std::vector<std::tuple<std::u16string, int32_t, int32_t>>{
                                      {u"Name", 240, 0}, {u"Pattern", 240, 1}, {u"Shared", 80, 20}}));
    EXPECT_EQ(sets.list.GetEditColumn(), 0);
}

// A paint below the last line asks for cells there: none is given.
TEST_F(AliasListsTest, NoCellBelowTheLastLine) {
    ListUnderTest<AliasEntryList> entries(Host(), Aliases({u"a", u"b"}));
    ListUnderTest<AliasSetList> sets(Host(), Gallery());
    TreeListCellInfo cell;
    for (const int64_t line : {2, 3, -1}) {
        EXPECT_FALSE(entries.list.GetCellInfo(line, 1, kColumnAliasText, cell)) << line;
        EXPECT_FALSE(sets.list.GetCellInfo(line, 0, kColumnName, cell)) << line;
    }
    EXPECT_TRUE(entries.list.GetCellInfo(1, 1, kColumnAliasText, cell));
    EXPECT_TRUE(sets.list.GetCellInfo(0, 0, kColumnName, cell));
}

// The Active box of one selected alias sets every selected alias to its inverse.
TEST_F(AliasListsTest, ActiveOfEverySelectedAliasFollowsTheClickedOne) {
    CIStoredAliases set = Aliases({u"a", u"b", u"c", u"d"}, {1});
    ListUnderTest<AliasEntryList> t(Host(), set);
    t.Click(0, kColumnAliasText, false);
    t.Click(2, kColumnAliasText, false, true);
    ASSERT_EQ(t.list.GetSelectedLines(), (std::vector<int64_t>{0, 1, 2}));
    t.Click(0, kColumnActive, true);
    EXPECT_EQ(Active(set), (std::vector<bool>{false, false, false, true})) << "the clicked one was on";
    t.Click(1, kColumnActive, true);
    EXPECT_EQ(Active(set), (std::vector<bool>{true, true, true, true}));
    // A click on the box of a line that was not selected selects it alone first.
    t.Click(3, kColumnActive, true);
    EXPECT_EQ(Active(set), (std::vector<bool>{true, true, true, false}));
    // Beside the box only selects.
    t.Click(2, kColumnActive, false);
    EXPECT_EQ(Active(set), (std::vector<bool>{true, true, true, false}));
}

TEST_F(AliasListsTest, InsertLandsAfterTheSelectionWithItsTextBeingEdited) {
    CIStoredAliases set = Aliases({u"a", u"b", u"c", u"d", u"e", u"f"});
    ListUnderTest<AliasEntryList> t(Host(), set);
    t.Click(2, kColumnAliasText, false);
    t.Click(4, kColumnAliasText, false, true);
    Key(t.list, plat::VK_INSERT);
    ASSERT_EQ(set.getAliasCount(), 7u);
    EXPECT_EQ(t.list.GetSelectedLines(), std::vector<int64_t>{5});
    ASSERT_TRUE(t.EditorOpen());
    TypeText(t.Editor(), u"new");
    PressKey(t.Editor(), Qt::Key_Return);
    EXPECT_EQ(std::u16string(set.getAliasAt(5).getText()), u"new");
    EXPECT_EQ(std::u16string(set.getAliasAt(6).getText()), u"f");

    // F2 edits the Text of one selected alias and nothing with two.
    t.Click(0, kColumnReplacement, false);
    Key(t.list, plat::VK_F2);
    ASSERT_TRUE(t.EditorOpen());
    PressKey(t.Editor(), Qt::Key_Escape);
    t.Click(1, kColumnReplacement, false, true);
    Key(t.list, plat::VK_F2);
    EXPECT_FALSE(t.EditorOpen());

    // An end of edit for a line that is gone stores nothing anywhere.
    t.Edit(6, kColumnReplacement);
    set.removeAliasAt(6);
    TreeListEvent ended;
    MakeTreeListTextEvent(ended, TreeListEventKind::EditEnded, u"lost", 0, 6, t.ColumnOf(kColumnReplacement),
                          kColumnReplacement);
    t.list.HandleListEvent(ended);
    for (uint64_t i = 0; i < set.getAliasCount(); ++i)
        EXPECT_EQ(std::u16string(set.getAliasAt(i).getReplace()), u"");
}

TEST_F(AliasListsTest, AliasSetsNamesPatternsAndSharedFlags) {
    ListUnderTest<AliasSetList> t(Host(), Gallery());
    // Insert into an empty gallery: line 0, a fresh UID, the Name being edited; Escape leaves a
    // set without a name, which is marked.
    Key(t.list, plat::VK_INSERT);
    ASSERT_EQ(Gallery().getStoredAliasCount(), 1u);
    EXPECT_TRUE(IsUid(Gallery().getStoredAliasAt(0).getUID()));
    ASSERT_TRUE(t.EditorOpen());
    PressKey(t.Editor(), Qt::Key_Escape);
    EXPECT_TRUE(t.HasErrorIcon(0, kColumnName));
    EXPECT_FALSE(t.HasErrorIcon(0, kColumnPattern)) << "an empty pattern compiles";

    // "a(" in the Pattern editor shows the tip; committed, it is stored and marked.
    HideTitleTip();
    t.Edit(0, kColumnPattern);
    TypeText(t.Editor(), u"a(");
    EXPECT_TRUE(TipShown());
    PressKey(t.Editor(), Qt::Key_Return);
    EXPECT_EQ(std::u16string(Gallery().getStoredAliasAt(0).getFilePattern()), u"a(");
    EXPECT_TRUE(t.HasErrorIcon(0, kColumnPattern));
    Gallery().getStoredAliasAt(0).setFilePattern(u"a()");
    EXPECT_FALSE(t.HasErrorIcon(0, kColumnPattern));

    // Shared switches only with a RemoteId; a double click on the box toggles twice.
    t.Click(0, kColumnShared, true);
    t.DoubleClick(0, kColumnShared, false);
    EXPECT_FALSE(t.Checked(0, kColumnShared)) << "no RemoteId";
    SetRemoteId(u"team");
    t.Click(0, kColumnShared, true);
    EXPECT_TRUE(t.Checked(0, kColumnShared));
    t.DoubleClick(0, kColumnShared, true);
    EXPECT_TRUE(t.Checked(0, kColumnShared));
    t.DoubleClick(0, kColumnShared, false);
    EXPECT_FALSE(t.Checked(0, kColumnShared));
}

TEST_F(AliasListsTest, AliasSetsInsertAndDeleteAroundTheSelection) {
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) Gallery().createStoredAlias().setName(name);
    ListUnderTest<AliasSetList> t(Host(), Gallery());
    t.Click(1, kColumnName, false);
    t.list.SelectLine(3, 0, false, true);
    ASSERT_EQ(t.list.GetSelectedLines(), (std::vector<int64_t>{1, 3}));
    t.list.InsertNewEntry();
    ASSERT_TRUE(t.EditorOpen());
    TypeText(t.Editor(), u"N");
    PressKey(t.Editor(), Qt::Key_Return);
    EXPECT_EQ(Names(), u"ABCDNE");
    EXPECT_TRUE(IsUid(Gallery().getStoredAliasAt(4).getUID()));

    t.Click(0, kColumnName, false);
    t.list.SelectLine(2, 0, false, true);
    Key(t.list, plat::VK_DELETE);
    EXPECT_EQ(Names(), u"BDNE");
    EXPECT_EQ(t.list.GetSelectedLines(), std::vector<int64_t>{0});
    t.list.SelectAll();
    Key(t.list, plat::VK_DELETE);
    EXPECT_EQ(Gallery().getStoredAliasCount(), 0u);
    EXPECT_TRUE(t.list.GetSelectedLines().empty());
}

}  // namespace
}  // namespace vuna::test
