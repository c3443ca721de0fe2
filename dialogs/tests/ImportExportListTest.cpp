// The export and import list filled from a comparison tree and driven with the tree-list's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/CompareTree.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CImportExportList.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "toolkit/ColorShading.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

CIAppConfig NewConfig() {
    return CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
}

void AddFilter(const CIAppConfig& config, const char16_t* name, bool removes) {
    CIGallery gallery = config.getGallery();
    CIStoredContentFilter filter = gallery.createFilter();
    filter.setName(name);
    filter.setFilterRemoves(removes);
}

void AddQuery(const CIAppConfig& config, const char16_t* name) {
    QuerySetting* q = config.get()->AddNewQuery();
    q->SetName(name);
    q->SetUid(u"fixed");
    q->Release();
}

class ImportExportListTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // Source: a filter set the destination lacks, one it holds alike, a query and an account
        // of its own, and a time pattern the destination lacks.
        AddFilter(source, u"new", true);
        AddFilter(source, u"same", false);
        AddFilter(destination, u"same", false);
        AddQuery(source, u"q");
        CIAccountSettings(source.get()->AddNewAccountSetting(), false).setName(u"A");
        source.addDateTimePattern(u"[hh:mm:ss.lll]", true);
        ASSERT_TRUE(list.Create(Host(), {0, 0, 320, 200}));
        Fill();
    }
    void Fill() {
        root = config::ItemCompare::AddChild(nullptr, -1);
        config::BuildCompareTree(source, destination, *root);
        list.Fill(*root, u"Import");
    }
    std::string Lines() const {
        std::string s;
        for (const auto& item : list.Lines())
            s += std::string(size_t(item->depth) * 2, ' ') + Orvik::toUtf8(item->name) +
                 (item->expanded ? " +" : "") + "\n";
        return s;
    }
    std::string Selected() {
        std::string s;
        for (int64_t line : list.GetSelectedLines()) s += std::to_string(line);
        return s;
    }
    // Column 1 as shown: "identical", or the check state.
    std::string Marks() {
        std::string s;
        for (size_t i = 0; i < list.Lines().size(); ++i) {
            TreeListCellInfo cell;
            list.GetCellInfo(int64_t(i), 1, 1, cell);
            if (cell.kind == eCellKind_CheckBox)
                s += std::to_string(cell.checked);
            else
                s += std::u16string_view(cell.text) == u"identical" ? "=" : "?";
        }
        return s;
    }
    bool Send(TreeListEventKind kind, int64_t line = -1, uint32_t key = 0, bool ctrl = false) {
        TreeListEvent event(kind);
        event.line = line;
        event.value = int32_t(key);
        event.ctrl = ctrl;
        event.shift = false;
        event.column = 1;
        return list.HandleListEvent(event);
    }
    void SelectOnly(std::vector<int64_t> lines) {
        list.ClearSelection(true);
        for (int64_t line : lines) list.SelectLine(line, 0, false, true);
    }

    CIAppConfig source = NewConfig();
    CIAppConfig destination = NewConfig();
    std::shared_ptr<config::ItemCompare> root;
    CImportExportList list;
};

constexpr const char* kFilled =
    "Colors\n"
    "Time patterns\n"
    "Filter settings +\n"
    "  new\n"
    "  same\n"
    "Highlight settings\n"
    "Alias settings\n"
    "Queries +\n"
    "  q\n"
    "Favorite file sets\n"
    "Stored account settings +\n"
    "  A\n";

TEST_F(ImportExportListTest, FillShowsTheEightGroupsWithTheSourceEntries) {
    EXPECT_EQ(Lines(), kFilled);
    // Time patterns differ; the identical filter set and the groups without differences say so.
    EXPECT_EQ(Marks(), "=000===00=00");
    ASSERT_EQ(list.Layout().columns.size(), 2u);

    TreeListCellInfo same;
    same.backColor = 0xFFFFFF;
    ASSERT_TRUE(list.GetCellInfo(4, 0, 0, same));
    EXPECT_EQ(std::u16string(same.text), u"same");
    EXPECT_EQ(same.indent, 1);
    EXPECT_EQ(same.backColor, ShadeColor(0xFFFFFF, 25));
    TreeListCellInfo group;
    group.backColor = 0xFFFFFF;
    ASSERT_TRUE(list.GetCellInfo(2, 0, 0, group));
    EXPECT_TRUE(group.showExpander);
    EXPECT_TRUE(group.expanded);
    EXPECT_EQ(group.backColor, 0xFFFFFFu);
    TreeListCellInfo highlight;
    list.GetCellInfo(5, 0, 0, highlight);
    EXPECT_FALSE(highlight.showExpander);
    TreeListCellInfo outside;
    EXPECT_FALSE(list.GetCellInfo(12, 0, 0, outside));

    // A second fill starts again: nothing checked, the expansion computed afresh.
    SelectOnly({2});
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    Send(TreeListEventKind::DoubleClick, 7);
    Fill();
    EXPECT_EQ(Lines(), kFilled);
    EXPECT_EQ(Marks(), "=000===00=00");
}

TEST_F(ImportExportListTest, ChecksFollowGroupsAndReachTheNodes) {
    // Space on a group checks its differing entries only; the group is then partly checked.
    SelectOnly({2});
    EXPECT_TRUE(Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE));
    EXPECT_EQ(Marks(), "=021===00=00");
    // Two lines, one checked and one not: both become checked, a second Space unchecks both.
    SelectOnly({3, 8});
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    EXPECT_EQ(Marks(), "=021===11=00");
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    EXPECT_EQ(Marks(), "=000===00=00");
    // Space with nothing selected changes nothing.
    list.ClearSelection(true);
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    EXPECT_EQ(Marks(), "=000===00=00");
    // A click on a check box outside the selection selects its line alone and toggles it; the
    // identical line keeps its mark.
    EXPECT_TRUE(Send(TreeListEventKind::EditRequest, 11));
    EXPECT_EQ(Selected(), "11");
    EXPECT_EQ(Marks(), "=000===00=11");
    SelectOnly({4});
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    EXPECT_EQ(list.Lines()[4]->checked, 0u);

    list.ApplyChecksToNodes();
    EXPECT_TRUE(list.Lines()[11]->node->selected);
    EXPECT_FALSE(list.Lines()[3]->node->selected);
    EXPECT_FALSE(list.Lines()[4]->node->selected);
    // Marks taken back reach the nodes too.
    SelectOnly({10});
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    SelectOnly({3});
    Send(TreeListEventKind::KeyDown, -1, plat::VK_SPACE);
    list.ApplyChecksToNodes();
    EXPECT_FALSE(list.Lines()[11]->node->selected);
    EXPECT_TRUE(list.Lines()[3]->node->selected);
}

TEST_F(ImportExportListTest, KeysMoveTheSelection) {
    using K = TreeListEventKind;
    struct Case {
        const char* what;
        std::vector<int64_t> before;
        K kind;
        uint32_t key;
        bool ctrl;
        std::string after;
        bool handled;
    };
    const Case cases[] = {
        {"Down from nothing", {}, K::KeyDown, plat::VK_DOWN, false, "0", true},
        {"Up from nothing", {}, K::KeyDown, plat::VK_UP, false, "", true},
        {"Up at the first line", {0}, K::KeyDown, plat::VK_UP, false, "0", true},
        {"Down below the last selected", {3, 5}, K::KeyDown, plat::VK_DOWN, false, "6", true},
        {"Up above the first selected", {3, 5}, K::KeyDown, plat::VK_UP, false, "2", true},
        {"Ctrl+A", {1}, K::KeyDown, 'A', true, "01234567891011", true},
        {"A alone", {1}, K::KeyDown, 'A', false, "1", false},
        {"F2 with a selection", {1}, K::KeyDown, plat::VK_F2, false, "1", true},
        {"F2 without", {}, K::KeyDown, plat::VK_F2, false, "", false},
        {"Left on an entry", {8}, K::KeyLeft, 0, false, "7", true},
        {"Left on an expanded group", {7}, K::KeyLeft, 0, false, "7", true},
        {"Right on a line without entries", {0}, K::KeyRight, 0, false, "2", true},
        {"Right on an expanded group", {2}, K::KeyRight, 0, false, "7", true},
        {"Right on the last group", {10}, K::KeyRight, 0, false, "10", true},
        {"a double click on an entry only selects it", {}, K::DoubleClick, 3, false, "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOnly(c.before);
        const int64_t line = c.kind == K::DoubleClick ? int64_t(c.key) : -1;
        EXPECT_EQ(Send(c.kind, line, c.kind == K::KeyDown ? c.key : 0, c.ctrl), c.handled);
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(Lines(), kFilled);
    }
}

TEST_F(ImportExportListTest, DoubleClicksAndExpandersOpenAndCloseGroups) {
    EXPECT_TRUE(Send(TreeListEventKind::DoubleClick, 2));
    EXPECT_EQ(Selected(), "2");
    EXPECT_EQ(list.Lines().size(), 10u);
    EXPECT_EQ(list.Lines()[5]->name, u"Queries");
    // Right on a collapsed group with entries does nothing.
    Send(TreeListEventKind::KeyRight);
    EXPECT_EQ(Selected(), "2");
    EXPECT_TRUE(Send(TreeListEventKind::ExpanderClick, 2));
    EXPECT_EQ(Lines(), kFilled);
    EXPECT_FALSE(Send(TreeListEventKind::DoubleClick, 40));
}

// A source without stored filters: the group is identical and has no expander; a destination
// whose time patterns are a superset of the source's makes the time patterns identical.
TEST_F(ImportExportListTest, GroupsWithoutDifferencesAreIdentical) {
    source = NewConfig();
    source.addDateTimePattern(u"b", true);
    destination.addDateTimePattern(u"a", true);
    destination.addDateTimePattern(u"b", true);
    Fill();
    EXPECT_EQ(Lines(),
              "Colors\nTime patterns\nFilter settings\nHighlight settings\nAlias settings\nQueries\n"
              "Favorite file sets\nStored account settings\n");
    EXPECT_EQ(Marks(), "========");
    // The colours differ once one side's colour set changes.
    source.getAppearance().getColoring().setStandardBg(0x123456);
    Fill();
    EXPECT_EQ(Marks().substr(0, 2), "0=");
}

}  // namespace
}  // namespace vuna
