/*
 * Sends simulated key and wheel messages to a real view window and checks the current line,
 * selection, tail following, scroll position, active pane and calls to the host. A test first
 * opens a generated log and waits for its index, since line counts and layout are read right
 * after. Modifiers do not travel in the key message: they are set in the live key state around the
 * synchronous send, and that state outlives a single view. Results are read back from the view's
 * line file and layout, or from what the overridden host callback and the frame have recorded.
 */
#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"

namespace vuna::test {
namespace {

using Lines = std::vector<std::pair<int64_t, int64_t>>;
constexpr int64_t kPage = 1000000;  // stands for the visible rows of the pane in the table
// No row can expect this value as a line number. It is replaced by the starting line before the
// page arithmetic, which would otherwise take it for a page upwards.
constexpr int64_t kSame = INT64_MIN;

class ViewKeysTest : public ViewFixture {
protected:
    // The key state is kept outside the view, so a modifier left down would change the keys of the
    // next test.
    void TearDown() override {
        plat::ResetKeyState();
        ViewFixture::TearDown();
    }
    void ActivateNextView(bool previous) override { activations.push_back(previous); }

    // The 300 extra characters make a row wider than the pane; without them the horizontal keys
    // would have nothing to scroll.
    void Open(int64_t lines) {
        const std::string path = WriteLines("keys.log", lines, [](int64_t i) {
            return "row " + std::to_string(i) + " " + std::string(300, 'w');
        });
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
    }
    // The key as WM_KEYDOWN, with the modifiers held in the live key state.
    void Press(uint32_t key, const std::vector<uint32_t>& modifiers = {}) {
        for (uint32_t m : modifiers) plat::SetKeyDown(m, true);
        // SendMessage returns only after the view has handled the key, so the modifiers are still
        // down while it is handled and can be released right after.
        plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, key, 0);
        for (uint32_t m : modifiers) plat::SetKeyDown(m, false);
    }
    // Reduces each selected range to its first and last line, both inclusive; positions within the
    // lines are not compared.
    Lines Selection() {
        Lines out;
        for (const LineRange& r : view->GetLineFile()->CopySelectionRanges(true))
            out.emplace_back(r.start.line, r.end.line);
        return out;
    }

    // One entry per request to the host, in order; true asks for the previous view.
    std::vector<bool> activations;
};

TEST_F(ViewKeysTest, KeyTable) {
    Open(500);
    const int64_t rows = view->GetLayout().panes.at(0).visibleLines;
    ASSERT_GT(rows, 2);
    struct Row {
        const char* name;
        int64_t start;
        Lines selected;  // before the key; the anchor is the first line
        uint32_t key;
        std::vector<uint32_t> modifiers;
        int64_t current;  // kSame unchanged; kPage + n stands for n plus the page
        Lines expected;
        bool follow;
    };
    using K = std::vector<uint32_t>;
    const uint32_t S = plat::VK_SHIFT, C = plat::VK_CONTROL;
    const Row table[] = {
        {"Down", 10, {}, plat::VK_DOWN, {}, 11, {}, false},
        {"Up", 10, {}, plat::VK_UP, {}, 9, {}, false},
        {"Shift+Down without selection only moves", 10, {}, plat::VK_DOWN, K{S}, 11, {}, false},
        {"Shift+Down extends from the anchor", 10, {{8, 10}}, plat::VK_DOWN, K{S}, 11, {{8, 11}}, false},
        {"Space selects the current line", 10, {}, plat::VK_SPACE, {}, kSame, {{10, 10}}, false},
        {"Space empties the selection first", 10, {{3, 4}}, plat::VK_SPACE, {}, kSame, {{10, 10}}, false},
        {"Ctrl+Space adds", 10, {{3, 4}}, plat::VK_SPACE, K{C}, kSame, {{3, 4}, {10, 10}}, false},
        {"Space on a selected line deselects", 10, {{10, 10}}, plat::VK_SPACE, {}, kSame, {}, false},
        {"Shift+Space from the anchor", 10, {{6, 6}}, plat::VK_SPACE, K{S}, kSame, {{6, 10}}, false},
        {"Page Down", 10, {}, plat::VK_NEXT, {}, kPage + 10, {}, false},
        {"Page Up", 100, {}, plat::VK_PRIOR, {}, 100 - kPage, {}, false},
        {"Page Up clamps", 2, {}, plat::VK_PRIOR, {}, 0, {}, false},
        {"Ctrl+End follows the tail", 10, {}, plat::VK_END, K{C}, 499, {}, true},
        {"End only scrolls", 10, {}, plat::VK_END, {}, 10, {}, false},
        {"Ctrl+Home", 200, {}, plat::VK_HOME, K{C}, 0, {}, false},
        {"Ctrl+A", 10, {}, 'A', K{C}, 10, {{0, 499}}, false},
        {"A alone", 10, {}, 'A', {}, 10, {}, false},
        {"F11", 10, {}, plat::VK_F11, {}, 10, {}, false},
        {"Delete without selection or quick text", 10, {}, plat::VK_DELETE, {}, 10, {}, false},
    };
    for (const Row& row : table) {
        // Rows share one view, so selection, current line and tail following are reset for each.
        // Without StopFollowTail the row after Ctrl+End would start out still following.
        VirtualLineFile& file = *view->GetLineFile();
        file.ClearSelection();
        view->SetCurrentLine(row.start, true, false, false);
        view->StopFollowTail();
        // The first call selects line a and makes it the anchor; the second extends to b. For {8,
        // 10} this leaves 8 as the anchor, from which Shift+Down then reaches 11.
        for (const auto& [a, b] : row.selected) {
            view->ToggleLineSelection(a, false, true);
            if (b != a) view->ToggleLineSelection(b, true, false);
        }
        Press(row.key, row.modifiers);
        int64_t current = row.current == kSame ? row.start : row.current;
        // Half of kPage separates page expressions from real lines, which stay below 500 here.
        // With 30 visible rows, kPage + 10 becomes 40, and 100 - kPage becomes 70.
        if (current >= kPage / 2)
            current = current - kPage + rows;
        else if (current < -kPage / 2)
            current = current + kPage - rows;
        EXPECT_EQ(file.GetFocusLine(), current) << row.name;
        EXPECT_EQ(Selection(), row.expected) << row.name;
        EXPECT_EQ(view->IsFollowingTail(), row.follow) << row.name;
    }
}

TEST_F(ViewKeysTest, HorizontalKeysScrollByTheCharacterWidth) {
    Open(50);
    Press(plat::VK_END);
    const int32_t end = view->GetLayout().hScrollPos;
    EXPECT_GT(end, 0) << "End scrolls to the right end";
    // Going back to 0 first makes the position after two Rights exactly two steps, so one Left
    // must leave half: with a step of 8, 16 goes to 8.
    Press(plat::VK_HOME);
    EXPECT_EQ(view->GetLayout().hScrollPos, 0);
    Press(plat::VK_RIGHT);
    Press(plat::VK_RIGHT);
    const int32_t two = view->GetLayout().hScrollPos;
    EXPECT_GT(two, 0);
    Press(plat::VK_LEFT);
    EXPECT_EQ(view->GetLayout().hScrollPos * 2, two) << "each arrow moves one character width";
    EXPECT_EQ(view->GetLineFile()->GetFocusLine(), 0) << "horizontal keys keep the line";
}

// A view split in two panes, as the split box makes it.
class TwoPanes : public CLargeFileView {
public:
    using CLargeFileView::CLargeFileView;
    // The new pane goes in front, so the original moves to index 1 and gives up the 4 rows the new
    // one gets; 20 rows become 4 and 16. The top pane starts out active.
    void Split() {
        TreeListPane added;
        added.layout = &m_layout;
        m_layout.panes.insert(m_layout.panes.begin(), std::move(added));
        m_layout.panes[0].visibleLines = 4;
        m_layout.panes[1].visibleLines -= 4;
        m_layout.activePane = 0;
        UpdateLayout(-1, false);
    }
};

// Alt+Up and Alt+Down make the pane above or below active, never past the first or the last,
// and leave the tail; the current line stays.
TEST_F(ViewKeysTest, AltUpDownMoveBetweenPanes) {
    const std::string path =
        WriteLines("panes.log", 300, [](int64_t i) { return "row " + std::to_string(i); });
    OpenView(path, NewEntry(path));
    // Taken while the fixture's view still exists, because CloseView comes next and the
    // replacement needs the same parent window.
    const plat::Hwnd parent = plat::GetParent(view->GetHwnd());
    CloseView();
    auto split = std::make_unique<TwoPanes>(Orvik::fromUtf8(path), NewEntry(path), 0);
    // Ownership moves to the fixture's view below; this pointer keeps Split reachable, which only
    // TwoPanes declares.
    TwoPanes* panes = split.get();
    ASSERT_TRUE(split->Create(parent, {0, 0, kViewSize.cx, kViewSize.cy}));
    split->InitializeContent();
    view = std::move(split);
    ASSERT_TRUE(PumpUntilIndexed());
    panes->Split();
    ASSERT_EQ(view->GetLayout().panes.size(), 2u);
    view->SetCurrentLine(20, true, false, false);
    // Each direction is pressed twice: the first press changes the pane, the second meets the edge
    // and must leave it.
    const struct {
        uint32_t key;
        int32_t active;
    } steps[] = {{plat::VK_DOWN, 1}, {plat::VK_DOWN, 1}, {plat::VK_UP, 0}, {plat::VK_UP, 0}};
    for (const auto& step : steps) {
        // Following is switched on again for each step so that each key has to end it. The line is
        // read afterwards, so a move caused by following is not blamed on the key.
        view->FollowTail();
        const int64_t line = view->GetLineFile()->GetFocusLine();
        Press(step.key, {plat::VK_MENU});
        EXPECT_EQ(view->GetLayout().activePane, step.active);
        EXPECT_FALSE(view->IsFollowingTail()) << "Alt+arrow leaves the tail";
        EXPECT_EQ(view->GetLineFile()->GetFocusLine(), line) << "the current line stays";
    }
}

// Tab alone must not reach the host, which is why three presses leave two entries.
TEST_F(ViewKeysTest, CtrlTabAsksTheHostForTheNextOrPreviousView) {
    Open(5);
    Press(plat::VK_TAB);
    Press(plat::VK_TAB, {plat::VK_CONTROL});
    Press(plat::VK_TAB, {plat::VK_CONTROL, plat::VK_SHIFT});
    EXPECT_EQ(activations, (std::vector<bool>{false, true}));
}

TEST_F(ViewKeysTest, CtrlWheelAsksForAnotherFontSize) {
    Open(200);
    // Takes only Control and Shift, as whatever is not Control is sent as MK_SHIFT.
    const auto wheel = [&](int32_t delta, std::initializer_list<uint32_t> modifiers) {
        uint32_t keys = 0;
        for (uint32_t m : modifiers) {
            plat::SetKeyDown(m, true);
            keys |= m == plat::VK_CONTROL ? plat::MK_CONTROL : plat::MK_SHIFT;
        }
        // The delta is the signed high word and the key flags the low word. Narrowing to 16 bits
        // first keeps a negative delta in its half: -120 becomes 0xFF88.
        plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEWHEEL,
                          plat::WParam((uint32_t(uint16_t(int16_t(delta))) << 16) | keys), 0);
        for (uint32_t m : modifiers) plat::SetKeyDown(m, false);
    };
    // Drops what opening the file reported, so the exact comparison sees the two wheel turns
    // alone.
    frame.notifications.clear();
    wheel(120, {plat::VK_CONTROL});
    wheel(-120, {plat::VK_CONTROL});
    EXPECT_EQ(frame.notifications, (std::vector<int32_t>{-2196, -2195}));
    // The wheel scrolls the pane under the pointer.
    const TreeListPane& pane = view->GetLayout().panes.at(0);
    // Starting at the top makes any later topLine above 0 proof of scrolling.
    ASSERT_EQ(pane.topLine, 0);
    plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), {pane.rect.left + 40, pane.rect.top + 30}));
    wheel(-120, {plat::VK_CONTROL, plat::VK_SHIFT});
    EXPECT_EQ(frame.notifications.size(), 2u) << "Ctrl+Shift+wheel is the template's scrolling";
    EXPECT_GT(view->GetLayout().panes.at(0).topLine, 0) << "Ctrl+Shift+wheel scrolls down";
}

}  // namespace
}  // namespace vuna::test
