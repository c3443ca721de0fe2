#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "dialogs/CWindowList.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Styles.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

// A list of n rows under a recording parent; the rows have no views (their text is empty).
class WindowListTest : public plat::test::ActiveWindowTest {
protected:
    void Make(size_t rows) {
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 300, 200}));
        list.AddColumn(u"Path", CWindowList::kColumnWidth, 0, 0, -1, -1, 0);
        list.views.assign(rows, nullptr);
        list.SetLineCount(int64_t(rows));
        list.activate = [this](CFileView*) { activated.push_back(Selected()); };
    }
    std::string Selected() const {
        std::string s;
        for (int64_t line : list.GetSelectedLines()) s += std::to_string(line);
        return s;
    }
    void Key(uint32_t key) {
        TreeListEvent event(TreeListEventKind::KeyDown);
        event.value = int32_t(key);
        list.HandleListEvent(event);
    }
    size_t Sent(plat::MsgId msg) const { return parent.Count(msg); }

    test::WindowRecorder parent;
    CWindowList list;
    // The selection at each activation.
    std::vector<std::string> activated;
};

// The key table from an empty selection and from a selected line.
TEST_F(WindowListTest, KeysMoveTheSelection) {
    Make(5);
    const int page = std::max(list.Layout().panes.empty() ? 1 : list.Layout().panes[0].visibleLines, 1);
    struct Case {
        std::vector<int64_t> before;
        uint32_t key;
        std::string after;
    };
    const Case cases[] = {
        {{}, plat::VK_DOWN, "0"},    {{}, plat::VK_UP, ""},
        {{}, plat::VK_PRIOR, ""},    {{}, plat::VK_NEXT, std::to_string(std::min(page - 1, 4))},
        {{2}, plat::VK_UP, "1"},     {{2}, plat::VK_DOWN, "3"},
        {{0}, plat::VK_UP, "0"},     {{4}, plat::VK_DOWN, "4"},
        {{2}, plat::VK_HOME, "0"},   {{1}, plat::VK_END, "4"},
        {{1}, 'A', "01234"},         {{1}, plat::VK_LEFT, "1"},
        {{1}, plat::VK_RETURN, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.before.size()));
        list.ClearSelection(true);
        for (int64_t line : c.before) list.SelectLine(line, 0, false, true);
        Key(c.key);
        EXPECT_EQ(Selected(), c.after);
    }
}

// A plain click activates the line's view itself and the parent hears of the single selection
// once; a second line added with Ctrl activates nothing; a double click leaves only its line and
// asks the parent to activate that view and close; rows outside the list are not handled.
TEST_F(WindowListTest, ClicksAndDoubleClicks) {
    Make(4);
    const plat::MsgId activate = SelectWindowAndActivateMessageId();
    const plat::MsgId close = SelectWindowAndCloseMessageId();
    TreeListEvent click(TreeListEventKind::LeftDown);
    click.line = 2;
    EXPECT_TRUE(list.HandleListEvent(click));
    EXPECT_EQ(Selected(), "2");
    EXPECT_EQ(Sent(activate), 1u);
    EXPECT_EQ(activated, std::vector<std::string>({"2"}));

    list.SelectLine(0, 0, false, true);
    EXPECT_EQ(Selected(), "02");
    EXPECT_EQ(Sent(activate), 1u) << "two lines: nothing comes to the front";

    TreeListEvent doubleClick(TreeListEventKind::DoubleClick);
    doubleClick.line = 3;
    EXPECT_TRUE(list.HandleListEvent(doubleClick));
    EXPECT_EQ(Selected(), "3");
    EXPECT_EQ(Sent(close), 1u);
    EXPECT_EQ(Sent(activate), 2u) << "the double click's single line";

    TreeListEvent below(TreeListEventKind::DoubleClick);
    below.line = 4;
    EXPECT_FALSE(list.HandleListEvent(below));
    EXPECT_EQ(Sent(close), 1u);

    TreeListCellInfo cell;
    EXPECT_TRUE(list.GetCellInfo(3, 0, 0, cell));
    EXPECT_TRUE(cell.selected);
    TreeListCellInfo other;
    list.GetCellInfo(1, 0, 0, other);
    EXPECT_FALSE(other.selected);
}

}  // namespace
}  // namespace vuna
