/*
 * Checks that column widths and tree expansion are stored by list name in the recent settings and
 * read back, with widths scaled from the DPI recorded at saving to the current one. The fixture
 * makes a configuration root and publishes it globally before each test; the free save and load
 * functions find it there, while the tests inspect the same root to see what was written.
 */
#include <vector>

#include "ToolkitTestSupport.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "toolkit/ListColumnStore.h"

namespace vuna::test {
namespace {

using Values = std::vector<int32_t>;

// A root made by the factory stands for the loaded configuration.
class ListColumnStoreTest : public AppearanceTest {
protected:
    void SetUp() override {
        AppearanceTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
    }
    void TearDown() override {
        // The global pointer must go before the root member is destroyed, or it would dangle into
        // the next test.
        config::SetAppConfigRoot(nullptr);
        AppearanceTest::TearDown();
    }
    void AtDpi(int32_t dpi) { Manager().GetScreenDpi().Force(dpi); }
    // Clears the flag on the root, the recent settings and each stored entry, so that a later
    // IsModified can only come from a new store. A failing assertion ends just this helper, not
    // the calling test.
    void MarkSaved() {
        root.get()->SetModified(false);
        const CIRecentSettings recent = root.getRecentSettings();
        recent.get()->SetModified(false);
        for (uint64_t i = 0; i < recent.getColumnSizeCount(); ++i)
            recent.getColumnSizeAt(i).get()->SetModified(false);
        for (uint64_t i = 0; i < recent.getExpansionCount(); ++i)
            recent.getExpansionAt(i).get()->SetModified(false);
        ASSERT_FALSE(root.get()->IsModified());
    }
    CIAppConfig root;
};

TEST_F(ListColumnStoreTest, WidthsComeBackAtTheCurrentDpi) {
    AtDpi(96);
    SaveListColumns(u"FindFilesDialog::Results", {100, 250, 33});
    struct Case {
        int32_t dpi;
        Values want;
    };
    // Halves round up: at 144 DPI 33 becomes 49.5 and so 50, at 120 DPI 250 becomes 312.5 and so
    // 313, and at 72 DPI 250 becomes 187.5 and so 188.
    const Case cases[] = {
        {96, {100, 250, 33}}, {144, {150, 375, 50}}, {120, {125, 313, 41}}, {72, {75, 188, 25}}};
    for (const Case& c : cases) {
        AtDpi(c.dpi);
        EXPECT_EQ(LoadListColumns(u"FindFilesDialog::Results"), c.want) << c.dpi;
    }
    // The entry keeps what was stored: loading never rewrites it.
    const CIListColumns entry = root.getRecentSettings().getColumnSizeAt(0);
    EXPECT_EQ(entry.getDpi(), 96);
    EXPECT_EQ(entry.getColumns(), (std::vector<int>{100, 250, 33}));
}

// The entry is made by hand without a DPI, so there is nothing to scale from: at 144 DPI 80 and
// 120 come back as they are, not as 120 and 180.
TEST_F(ListColumnStoreTest, WidthsWithoutARecordedDpiStayAsStored) {
    CIRecentSettings recent = root.getRecentSettings();
    CIListColumns old = recent.createColumnSize();
    old.setName(u"Old::List");
    for (const int w : {80, 120}) old.addColumns(w, true);
    for (const int32_t dpi : {96, 144}) {
        AtDpi(dpi);
        EXPECT_EQ(LoadListColumns(u"Old::List"), (Values{80, 120})) << dpi;
    }
    EXPECT_EQ(LoadListColumns(u"Nothing::Here"), Values{});
    EXPECT_EQ(LoadListExpansion(u"Nothing::Here"), Values{});
}

TEST_F(ListColumnStoreTest, SavingCreatesOrReplacesTheFirstEntryOfTheKey) {
    AtDpi(120);
    // An empty list still creates an entry, with its name and DPI but no widths.
    SaveListColumns(u"New::List", {});
    // This wrapper refers to the live settings: the saves further down show up in its counts.
    CIRecentSettings recent = root.getRecentSettings();
    ASSERT_EQ(recent.getColumnSizeCount(), 1u);
    EXPECT_EQ(std::u16string(recent.getColumnSizeAt(0).getName()), u"New::List");
    EXPECT_EQ(recent.getColumnSizeAt(0).getColumnsCount(), 0u);
    EXPECT_EQ(recent.getColumnSizeAt(0).getDpi(), 120);

    // Names are exact: the lower-case key is another list.
    SaveListColumns(u"FindDialog::List", {1, 2});
    SaveListColumns(u"finddialog::list", {3});
    EXPECT_EQ(recent.getColumnSizeCount(), 3u);
    EXPECT_EQ(LoadListColumns(u"FindDialog::List"), (Values{1, 2}));
    EXPECT_EQ(LoadListColumns(u"finddialog::list"), (Values{3}));

    // A second entry of a name is never read nor written.
    CIListColumns duplicate = recent.createColumnSize();
    duplicate.setName(u"FindDialog::List");
    duplicate.addColumns(99, true);
    SaveListColumns(u"FindDialog::List", {7, 8, 9});
    EXPECT_EQ(LoadListColumns(u"FindDialog::List"), (Values{7, 8, 9}));
    EXPECT_EQ(duplicate.getColumns(), (std::vector<int>{99}));
    // One entry from New::List, two from the names that differ in case and one made by hand;
    // replacing the widths added none.
    EXPECT_EQ(recent.getColumnSizeCount(), 4u);
}

TEST_F(ListColumnStoreTest, ExpansionComesBackExactlyAtAnyDpi) {
    AtDpi(96);
    // The values include a negative one and one beyond 16 bits, and the change from 96 to 192 DPI
    // would double any value that was scaled by mistake.
    SaveListExpansion(u"Tree::Folders", {0, 3, -1, 70000});
    AtDpi(192);
    EXPECT_EQ(LoadListExpansion(u"Tree::Folders"), (Values{0, 3, -1, 70000}));
    SaveListExpansion(u"Tree::Folders", {5});
    EXPECT_EQ(LoadListExpansion(u"Tree::Folders"), (Values{5}));
    EXPECT_EQ(root.getRecentSettings().getExpansionCount(), 1u);
    EXPECT_EQ(LoadListColumns(u"Tree::Folders"), Values{}) << "columns and expansion are apart";
}

TEST_F(ListColumnStoreTest, AStoreLeavesTheConfigurationModified) {
    AtDpi(96);
    SaveListColumns(u"A::List", {10, 20});
    SaveListExpansion(u"A::Tree", {1});
    EXPECT_TRUE(root.get()->IsModified());
    // The same values again still count as a change to save.
    MarkSaved();
    SaveListColumns(u"A::List", {10, 20});
    EXPECT_TRUE(root.get()->IsModified());
    // The flags are cleared between the two stores so that each has to set the mark by itself.
    MarkSaved();
    SaveListExpansion(u"A::Tree", {1});
    EXPECT_TRUE(root.get()->IsModified());
}

TEST_F(ListColumnStoreTest, WithoutALoadedConfigurationNothingIsKept) {
    // The fixture's root stays alive but is no longer published, so the count at the end can show
    // that the saves did not reach it.
    config::SetAppConfigRoot(nullptr);
    SaveListColumns(u"A::List", {10});
    SaveListExpansion(u"A::Tree", {1});
    EXPECT_EQ(LoadListColumns(u"A::List"), Values{});
    EXPECT_EQ(LoadListExpansion(u"A::Tree"), Values{});
    EXPECT_EQ(root.getRecentSettings().getColumnSizeCount(), 0u);
}

}  // namespace
}  // namespace vuna::test
