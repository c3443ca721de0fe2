/*
 * Checks that a resize of a top-level window respects the minimum size the window asks for. Before
 * the size changes, the window receives WM_GETMINMAXINFO and writes its minimum into the record;
 * the new size is then raised to it, width and height separately. Child windows and plain moves
 * skip the question. The last test covers a dialog whose owner pumps messages itself.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MinMaxInfo.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/core/WindowPos.h"

namespace plat {
namespace {

// A top-level window that asks for a minimum size, as the resizable dialogs do.
class MinimumWindow : public test::RecordingWindow {
public:
    MinimumWindow() {
        handler = [this](MsgId msg, WParam, LParam lParam, LResult& result) {
            if (msg != WM_GETMINMAXINFO) return false;
            auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
            // Read before it is overwritten, so a test can see what the record held on arrival.
            seenMinimum = info->ptMinTrackSize;
            info->ptMinTrackSize = minimum;
            result = 0;
            return true;
        };
    }
    Point minimum{0, 0};
    // Starts at -1, which differs from the 0 a fresh record brings, so a window that was not asked
    // can be told apart.
    Point seenMinimum{-1, -1};
};

class MinimumTrackSizeTest : public test::ActiveWindowTest {};

TEST_F(MinimumTrackSizeTest, TopLevelWindowsStayAtLeastAsLargeAsTheyAsk) {
    MinimumWindow top;
    top.minimum = {200, 150};
    ASSERT_TRUE(top.Create(Hwnd(), {50, 40, 50 + 300, 40 + 220}, u"top", WS_POPUP | WS_VISIBLE));
    struct Case {
        Size asked;
        Size want;
    };
    // Asking for 250x120 gives 250x150, as only the height is too small. The order matters: 0x0
    // comes after 640x480, because right after a 200x150 result it would change nothing.
    const Case cases[] = {
        {{100, 100}, {200, 150}}, {{250, 120}, {250, 150}}, {{180, 400}, {200, 400}},
        {{640, 480}, {640, 480}}, {{0, 0}, {200, 150}},
    };
    for (const Case& c : cases) {
        top.log.clear();
        ASSERT_TRUE(SetWindowPos(top.GetHwnd(), {}, 0, 0, c.asked.cx, c.asked.cy, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_EQ(GetWindowRect(top.GetHwnd()).GetSize(), c.want) << c.asked.cx << "x" << c.asked.cy;
        EXPECT_EQ(top.Count(WM_GETMINMAXINFO), 1u) << "asked before the size changes";
        EXPECT_EQ(top.seenMinimum, (Point{0, 0})) << "the record starts without a minimum";
        // Every case changes the size; WM_SIZE reports the one the window really has.
        const auto sizes = top.Only(WM_SIZE);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(UnpackPoint(sizes.back().lParam), (Point{c.want.cx, c.want.cy}));
    }
    // The window system is held to the same minimum.
    QWidget* widget = WidgetOf(top.GetHwnd());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->minimumSize(), QSize(200, 150));
    // Resizes the Qt widget itself, past SetWindowPos, so the limit must hold there too.
    widget->resize(60, 40);
    // Qt handles the resize first; the drain then delivers what that left in the message queue.
    QCoreApplication::processEvents();
    test::Drain();
    EXPECT_GE(GetWindowRect(top.GetHwnd()).Width(), 200);
    EXPECT_GE(GetWindowRect(top.GetHwnd()).Height(), 150);
    DestroyWindow(top.GetHwnd());
}

TEST_F(MinimumTrackSizeTest, ChildWindowsAndMovesAreNotAsked) {
    MinimumWindow child;
    // Larger than any size used for the child, so its final 20x10 shows that the minimum was not
    // applied.
    child.minimum = {500, 500};
    ASSERT_TRUE(child.Create(Host(), {0, 0, 40, 30}, u"", WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(SetWindowPos(child.GetHwnd(), {}, 5, 5, 20, 10, SWP_NOZORDER));
    EXPECT_EQ(GetClientRect(child.GetHwnd()), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(child.Count(WM_GETMINMAXINFO), 0u);

    MinimumWindow top;
    top.minimum = {100, 100};
    ASSERT_TRUE(top.Create(Hwnd(), {10, 10, 210, 210}, u"top", WS_POPUP));
    // Messages from creating the window don't count; only the move is tested.
    top.log.clear();
    // With SWP_NOSIZE the zero width and height are ignored instead of being taken as a new size.
    ASSERT_TRUE(SetWindowPos(top.GetHwnd(), {}, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(top.Count(WM_GETMINMAXINFO), 0u) << "a move keeps the size";
    DestroyWindow(top.GetHwnd());
    DestroyWindow(child.GetHwnd());
}

// Dialogs and the message loop share one message record, so a dialog's owner can pump.
TEST_F(MinimumTrackSizeTest, ADialogOwnerPumpsWithTheLoopsMessageRecord) {
    DialogTemplate t;
    t.style = WS_POPUP;
    t.rect = Rect::FromSize(0, 0, 100, 40);
    Dialog dialog(t);
    ASSERT_TRUE(dialog.Create(Host()));
    ASSERT_TRUE(PostMessage(dialog.GetHwnd(), WM_USER + 7, 3, 4));
    Msg msg;
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, dialog.GetHwnd());
    EXPECT_EQ(msg.message, WM_USER + 7);
    // True means that the pump met no quit.
    EXPECT_TRUE(PumpPendingMessages());
    DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace plat
