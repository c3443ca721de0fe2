/*
 * Drives a view with window messages and checks what the pointer does to it: text drags, holds on
 * drag sources, word and range selection, the context menu and the hover popup. The helpers turn a
 * line and a character into a client point, then set the cursor and the key state before they send
 * the message, so code that asks any of these gets the same answer. Timed behaviour depends on the
 * test clock, which Wait moves on. Release follows a press, so that no capture or held button
 * leaks into the next step.
 */
#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/TestClock.h"

namespace vuna::test {
namespace {

using Lines = std::vector<std::pair<int64_t, int64_t>>;

class ViewMouseTest : public ViewFixture {
protected:
    void TearDown() override {
        // Keys set down through plat::SetKeyDown do not belong to the view. Without the reset, a
        // test that ended between a press and its release would leave the button down for the next
        // one.
        plat::ResetKeyState();
        ViewFixture::TearDown();
    }
    // Records the popup as one string instead of showing it. The cut at 16 bytes falls right after
    // "alpha beta_gamma" in the text of Words, before the Cyrillic word, so no UTF-8 sequence is
    // split.
    void ShowHoverPopup(CLargeFileView*, int64_t line, const std::u16string& text,
                        int64_t connection) override {
        popups.push_back(std::to_string(line) + " " + Orvik::toUtf8(text).substr(0, 16) + " " +
                         std::to_string(connection));
    }
    void HideHoverPopup() override { popups.push_back("hide"); }
    std::vector<std::string> popups;

    // The popup type has to be in the entry before the view is opened with it; the default -1
    // leaves the hover preview off, 0 turns it on. Indexing is awaited so that At finds every line
    // it is asked for.
    void Open(const std::function<std::string(int64_t)>& text, int64_t lines = 40, int32_t popupType = -1) {
        const std::string path = WriteLines("mouse.log", lines, text);
        CIRecentFileSetting entry = NewEntry(path);
        CILinePreview(entry.get()->GetLinePreview(), false).setPopupType(popupType);
        OpenView(path, entry);
        ASSERT_TRUE(PumpUntilIndexed());
        plat::UpdateWindow(view->GetHwnd());
    }
    // Adds up the widths of the columns that stand before the wanted one. The horizontal scroll
    // offset is not taken off, so the result fits a view that is not scrolled sideways; -1 means
    // that no column has the id.
    int32_t ColumnLeft(int32_t kind) const {
        const auto& columns = view->GetLayout().columns;
        int32_t left = 0;
        for (const TreeListColumn& c : columns) {
            if (c.id == kind) return left;
            left += c.width;
        }
        return -1;
    }
    // The middle of the row of line in the first pane; x in the content column at character n,
    // or in the mark column when n is negative.
    plat::Point At(int64_t line, int32_t n) const {
        const TreeListLayout& l = view->GetLayout();
        const TreeListPane& pane = l.panes.at(0);
        const int32_t y = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2;
        if (n < 0) return {ColumnLeft(CLargeFileView::eColumn_Marker) + 4, y};
        const int32_t w = CharWidth();
        return {ColumnLeft(CLargeFileView::eColumn_Content) + 6 + n * w + w / 2, y};
    }
    int32_t CharWidth() const { return view->CharWidth(); }
    // Modifiers are held just while the message is handled. The left button instead stays down
    // from WM_LBUTTONDOWN to WM_LBUTTONUP, so it still counts as held during Wait and MoveTo.
    void Mouse(plat::MsgId msg, plat::Point p, std::initializer_list<uint32_t> modifiers = {}) {
        for (uint32_t m : modifiers) plat::SetKeyDown(m, true);
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), p));
        const bool down = msg == plat::WM_LBUTTONDOWN || msg == plat::WM_LBUTTONDBLCLK;
        if (msg == plat::WM_LBUTTONDOWN) plat::SetKeyDown(plat::VK_LBUTTON, true);
        if (msg == plat::WM_LBUTTONUP) plat::SetKeyDown(plat::VK_LBUTTON, false);
        plat::SendMessage(view->GetHwnd(), msg, down ? plat::MK_LBUTTON : 0, plat::PackPoint(p));
        for (uint32_t m : modifiers) plat::SetKeyDown(m, false);
    }
    void MoveTo(plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), p));
        plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::PackPoint(p));
    }
    void Wait(uint32_t ms) {
        // Small steps with a drain after each let a timer that falls due midway run at about its
        // own time, not at the end of the whole wait. A wait of 130 takes 13 steps.
        for (uint32_t t = 0; t < ms; t += 10) {
            plat::test::Clock().Advance(10);
            plat::test::Drain();
        }
    }
    // The drain handles whatever the end of the drag posted, so the checks after a Release see the
    // settled state.
    void Release(plat::Point p) {
        Mouse(plat::WM_LBUTTONUP, p);
        plat::ReleaseCapture();
        plat::test::Drain();
    }
    Lines Selection() {
        Lines out;
        for (const LineRange& r : view->GetLineFile()->CopySelectionRanges(true))
            out.emplace_back(r.start.line, r.end.line);
        return out;
    }
};

// The tests count characters in this text: beta_gamma starts at 6, delta at 17, epsilon at 23 and
// слово at 31. A change here moves the positions they pass to At.
std::string Words(int64_t i) { return "alpha beta_gamma delta-epsilon слово " + std::to_string(i); }

TEST_F(ViewMouseTest, CharacterDragStartsAfterTwoPixelsWithin120Ms) {
    Open(Words);
    for (const int32_t dx : {1, 2}) {
        const plat::Point p = At(3, 2);
        Mouse(plat::WM_LBUTTONDOWN, p);
        // The cursor moves but no move message is sent, so the drag can start only through the
        // time that passes in Wait. Both rounds go 5 pixels down, which shows that the vertical
        // distance does not count.
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), {p.x + dx, p.y + 5}));
        Wait(130);
        EXPECT_EQ(view->IsTextDragActive(), dx >= 2) << dx << " pixels";
        if (dx >= 2) {
            // The drag runs from character 2 to character 9, the last one left out: characters 2
            // to 8 are "pha bet".
            MoveTo(At(3, 9));
            EXPECT_EQ(view->GetQuickHighlightString(), u"pha bet");
        }
        Release(At(3, 9));
        EXPECT_FALSE(view->IsTextDragActive());
    }
}

TEST_F(ViewMouseTest, HoldOnADragSourceStartsATargetDragUnlessThePointerMoved) {
    Open(Words);
    view->SetCurrentLine(5, false, false, false);
    view->ToggleBookmark();
    // The distance follows the character width; since half is at least 1, the moving case goes 3
    // pixels or more.
    const int32_t half = std::max(CharWidth() / 2, 1);
    struct Case {
        int32_t move;
        bool target;
    };
    for (const Case& c : {Case{0, true}, Case{half + 2, false}}) {
        const plat::Point p = At(5, -1);
        Mouse(plat::WM_LBUTTONDOWN, p);
        EXPECT_EQ(view->DragSourceKind(), CLargeFileView::eDrag_Bookmark);
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), {p.x + c.move, p.y}));
        Wait(310);
        EXPECT_EQ(view->IsTargetDragActive(), c.target) << "moved " << c.move;
        Release(p);
        EXPECT_FALSE(view->IsTargetDragActive());
    }
    const plat::Point plain = At(7, -1);
    Mouse(plat::WM_LBUTTONDOWN, plain);
    EXPECT_EQ(view->DragSourceKind(), CLargeFileView::eDrag_Line);
    Wait(310);
    EXPECT_FALSE(view->IsTargetDragActive()) << "a plain line is no source of a hold";
    Release(plain);
    // gamma covers characters 11 to 15, so the press on character 12 lands inside the highlighted
    // text.
    view->SetQuickHighlightString(u"gamma");
    Mouse(plat::WM_LBUTTONDOWN, At(8, 12));
    EXPECT_EQ(view->DragSourceKind(), CLargeFileView::eDrag_QuickHighlight);
    Release(At(8, 12));
}

TEST_F(ViewMouseTest, DoubleClickSelectsTheWordByEitherRule) {
    Open(Words);
    struct Case {
        bool extended;
        int32_t character;
        std::u16string word;
    };
    const Case cases[] = {
        {false, 8, u"beta_gamma"},    {false, 19, u"delta"},    {false, 32, u"слово"},
        {true, 19, u"delta-epsilon"}, {true, 8, u"beta_gamma"},
    };
    for (const Case& c : cases) {
        Config().setQuickSelectExtendedDoubleClick(c.extended);
        // Emptied before each double click, so the word of the round before cannot pass for the
        // new result.
        view->SetQuickHighlightString(u"");
        Mouse(plat::WM_LBUTTONDBLCLK, At(4, c.character));
        EXPECT_EQ(view->GetQuickHighlightString(), c.word) << c.character << (c.extended ? " extended" : "");
        Release(At(4, c.character));
    }
    EXPECT_EQ(CLargeFileView::WordAt(u"a  b", 1, false), std::make_pair(1, 1)) << "a blank is no word";
}

TEST_F(ViewMouseTest, ShiftAndCtrlClicksSelectRanges) {
    Open(Words);
    Mouse(plat::WM_LBUTTONDOWN, At(2, -1));
    Release(At(2, -1));
    EXPECT_EQ(Selection(), Lines{}) << "a plain click selects nothing";
    Mouse(plat::WM_LBUTTONDOWN, At(6, -1), {plat::VK_SHIFT});
    EXPECT_TRUE(view->IsRangeDragActive());
    Release(At(6, -1));
    EXPECT_FALSE(view->IsRangeDragActive());
    EXPECT_EQ(Selection(), (Lines{{2, 6}}));
    Mouse(plat::WM_LBUTTONDOWN, At(9, -1), {plat::VK_CONTROL});
    Release(At(9, -1));
    EXPECT_EQ(Selection(), (Lines{{2, 6}, {9, 9}}));
    // A Ctrl press on a selected line drags a deselection.
    Mouse(plat::WM_LBUTTONDOWN, At(4, -1), {plat::VK_CONTROL});
    MoveTo(At(5, -1));
    Release(At(5, -1));
    EXPECT_EQ(Selection(), (Lines{{2, 3}, {6, 6}, {9, 9}}));
}

TEST_F(ViewMouseTest, RightClickAsksTheFrameForTheMenuUnlessAClickIsPending) {
    Open(Words);
    view->SetQuickHighlightString(u"beta");
    Mouse(plat::WM_LBUTTONDOWN, At(3, -1));
    Release(At(3, -1));
    // Set again after the click, so that the empty text checked below is the work of the context
    // event and not of the click.
    view->SetQuickHighlightString(u"beta");
    TreeListEvent context(TreeListEventKind::ContextMenu);
    EXPECT_FALSE(view->HandleListEvent(context));
    EXPECT_EQ(view->GetQuickHighlightString(), u"") << "the context event after a click clears the text";
    EXPECT_EQ(frame.Count(u"SimpleTabControl::ContextMenuMessage"), 0u);

    const plat::Point p = At(6, 3);
    plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), p));
    plat::SendMessage(view->GetHwnd(), plat::WM_RBUTTONDOWN, 0, plat::PackPoint(p));
    EXPECT_EQ(view->GetLineFile()->GetFocusLine(), 6);
    plat::SendMessage(view->GetHwnd(), plat::WM_RBUTTONUP, 0, plat::PackPoint(p));
    EXPECT_EQ(frame.Count(u"SimpleTabControl::ContextMenuMessage"), 1u);
    EXPECT_EQ(frame.lastContext.parent, plat::GetParent(view->GetHwnd())) << "the per-file window";
    EXPECT_EQ(frame.lastContext.screenPoint, plat::ClientToScreen(view->GetHwnd(), p)) << "the screen point";
}

TEST_F(ViewMouseTest, HoverShowsThePreparedLineLeftOfTheTextOnly) {
    Open(Words, 40, 0);
    popups.clear();  // the first layout hides any popup
    const plat::Point mark = At(3, -1);
    plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint(mark));
    plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint({mark.x + 1, mark.y}));
    EXPECT_EQ(view->PopupLine(), 3);
    plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint(At(3, 4)));
    EXPECT_EQ(view->PopupLine(), -1);
    EXPECT_EQ(popups, (std::vector<std::string>{"3 alpha beta_gamma 0", "hide"}))
        << "one popup per line, hidden over the text";

    Open(Words);  // the preview is off
    popups.clear();
    plat::SendMessage(view->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint(At(3, -1)));
    EXPECT_EQ(popups, (std::vector<std::string>{"hide"}));
}

}  // namespace
}  // namespace vuna::test
