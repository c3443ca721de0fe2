#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;

class MovingList : public CTreeListView<MovingList>, public SingleSelect<MovingList> {
public:
    std::vector<int64_t> changes;
    bool HandleListEvent(TreeListEvent& e) {
        if (e.kind == Kind::FocusChanged) changes.push_back(m_selectedLine);
        return true;
    }
    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo&) { return true; }
    using SingleSelect::m_selectedLine;
    using TreeListControlCore::m_layout;
};

class SingleSelectMoveTest : public AppearanceWindowTest {};

// 50 lines, 8 whole rows shown.
TEST_F(SingleSelectMoveTest, EventsMoveTheSelectionAsTheirKindAndKeySay) {
    struct Case {
        int64_t from;
        Kind kind;
        uint32_t key;
        int64_t line;
        bool alt;
        int64_t to;
        bool keyMove;
    };
    const Case cases[] = {
        {5, Kind::KeyDown, plat::VK_DOWN, -1, false, 6, true},
        {5, Kind::KeyDown, plat::VK_UP, -1, false, 4, true},
        {5, Kind::KeyDown, plat::VK_NEXT, -1, false, 13, true},
        {5, Kind::KeyDown, plat::VK_PRIOR, -1, false, 0, true},
        {45, Kind::KeyDown, plat::VK_NEXT, -1, false, 49, true},
        {5, Kind::KeyDown, plat::VK_END, -1, false, 49, true},
        {5, Kind::KeyDown, plat::VK_HOME, -1, false, 0, true},
        {-1, Kind::KeyDown, plat::VK_DOWN, -1, false, 0, true},
        {-1, Kind::KeyDown, plat::VK_UP, -1, false, 0, true},
        {5, Kind::KeyDown, plat::VK_DOWN, -1, true, 5, false},
        {5, Kind::KeyDown, plat::VK_LEFT, -1, false, 5, false},
        {5, Kind::LeftDown, 0, 9, false, 9, false},
        {5, Kind::DoubleClick, 0, 12, false, 12, false},
        {5, Kind::EditRequest, 0, 3, false, 3, false},
        {5, Kind::LeftDown, 0, 50, false, 5, false},
        {5, Kind::LeftDown, 0, -1, false, 5, false},
        {5, Kind::LeftDown, 0, 9, true, 5, false},
        {5, Kind::MouseHover, 0, 9, false, 5, false},
    };
    MovingList list;
    ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}));
    list.m_layout.lineHeight = 20;
    list.m_layout.headerHeight = 20;
    list.AddColumn(u"Line", 200, 0, 0, -1, -1, 0);
    list.SetLineCount(50);
    list.UpdateLayout(-1, false);
    plat::test::Drain();
    ASSERT_EQ(list.Layout().panes[0].visibleLines, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " kind " << int(c.kind) << " key " << c.key
                                        << " line " << c.line << " alt " << c.alt);
        list.m_selectedLine = c.from;
        list.changes.clear();
        TreeListEvent e(c.kind);
        e.value = int32_t(c.key);
        e.line = c.line;
        e.alt = c.alt;
        EXPECT_EQ(list.MoveSelectionByEvent(e), c.keyMove);
        EXPECT_EQ(list.m_selectedLine, c.to);
        EXPECT_EQ(list.changes, c.to != c.from ? std::vector<int64_t>{c.to} : std::vector<int64_t>{});
    }
    // The moved line is in view.
    list.m_selectedLine = 0;
    TreeListEvent end(Kind::KeyDown);
    end.value = int32_t(plat::VK_END);
    list.MoveSelectionByEvent(end);
    EXPECT_EQ(list.Layout().panes[0].topLine, 50 - 8);
}

}  // namespace
}  // namespace vuna::test
