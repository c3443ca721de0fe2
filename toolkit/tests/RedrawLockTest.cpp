/*
 * Checks that RedrawLock switches a window's drawing off and on again exactly once, however many
 * locks overlap. A window that logs WM_SETREDRAW, WM_PAINT and a registered query message serves
 * as the witness, and the tests compare its log with the expected order. BeginRedrawLock raises a
 * count kept per window, and EndRedrawLock or the end of the lock's scope lowers it; the release
 * that reaches 0 turns drawing on and repaints as the lock's flags say. Tests let pending messages
 * run first where they need to tell a paint at once from a later one.
 */
#include <functional>
#include <optional>

#include "ToolkitTestSupport.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/RedrawLock.h"

namespace vuna::test {
namespace {

// A child window that logs the messages that show drawing being switched and done.
class LoggingWindow : public plat::Window {
public:
    // Holds no lParam, so two messages that differ only there count as equal.
    struct Entry {
        plat::MsgId msg;
        plat::WParam wParam;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Records and then returns false, so that the normal handling still takes place; otherwise
    // drawing would not really be switched. Only the query message is answered here, with
    // smartAnswer as the result.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg == plat::WM_SETREDRAW || msg == plat::WM_PAINT || msg == Smart())
            log.push_back({msg, wParam});
        if (msg == Smart()) {
            EXPECT_EQ(wParam, 0u);
            EXPECT_EQ(lParam, 0);
            result = smartAnswer;
            return true;
        }
        return false;
    }
    size_t Paints() const {
        return size_t(
            std::count_if(log.begin(), log.end(), [](const Entry& e) { return e.msg == plat::WM_PAINT; }));
    }
    // Registering the same name again gives the same number, so the test and the lock agree on the
    // message by its text alone.
    static plat::MsgId Smart() { return plat::RegisterWindowMessage(u"qa-tz::smartUpdatePrepare"); }

    std::vector<Entry> log;
    plat::LResult smartAnswer = 0;
};

class RedrawLockTest : public AppearanceWindowTest {
protected:
    // A new visible window has a first paint waiting. It is let through and erased from the log,
    // so that a test starts with nothing in it.
    plat::Hwnd Make(LoggingWindow& window, bool visible, plat::Hwnd parent = {}) {
        const plat::Hwnd hwnd = window.Create(parent ? parent : Host(), {10, 10, 110, 60}, u"",
                                              plat::WS_CHILD | (visible ? plat::WS_VISIBLE : 0));
        plat::test::Drain();
        window.log.clear();
        return hwnd;
    }
    static constexpr LoggingWindow::Entry kOff{plat::WM_SETREDRAW, 0};
    static constexpr LoggingWindow::Entry kOn{plat::WM_SETREDRAW, 1};
    static constexpr LoggingWindow::Entry kPaint{plat::WM_PAINT, 0};
};

// The count goes 1, 2, 1, 0. Off is sent on the way to 1 and on at 0, so neither the second begin
// nor the first end may show in the log, in either order of release.
TEST_F(RedrawLockTest, NestedLocksSwitchDrawingOnceWhicheverEndsLast) {
    for (const bool outerEndsFirst : {false, true}) {
        LoggingWindow window;
        const plat::Hwnd hwnd = Make(window, true);
        RedrawLock outer;
        RedrawLock inner;
        BeginRedrawLock(outer, hwnd, true, true, false);
        BeginRedrawLock(inner, hwnd, true, true, false);
        EXPECT_EQ(window.log, (std::vector<LoggingWindow::Entry>{kOff}));
        EXPECT_EQ(GetRedrawLockCount(hwnd), 2);
        EndRedrawLock(outerEndsFirst ? outer : inner);
        EXPECT_EQ(window.log, (std::vector<LoggingWindow::Entry>{kOff})) << "the other lock still holds";
        EndRedrawLock(outerEndsFirst ? inner : outer);
        // The paint is there before any message was pumped, because the locks ask for an immediate
        // update.
        EXPECT_EQ(window.log, (std::vector<LoggingWindow::Entry>{kOff, kOn, kPaint})) << outerEndsFirst;
        EXPECT_EQ(GetRedrawLockCount(hwnd), 0);
        // A second release does nothing.
        EndRedrawLock(outer);
        EndRedrawLock(inner);
        // Lets anything still waiting arrive, which would reveal a second repaint.
        plat::test::Drain();
        EXPECT_EQ(window.log, (std::vector<LoggingWindow::Entry>{kOff, kOn, kPaint}));
        plat::DestroyWindow(hwnd);
    }
}

TEST_F(RedrawLockTest, TheFlagsSayHowTheWindowIsRepainted) {
    struct Case {
        bool invalidate;
        bool updateWindow;
        bool redrawChildren;
        size_t paintsAtOnce;
        size_t paintsLater;
        size_t childPaints;
    };
    // Updating at once paints only what is invalid, so updateWindow alone does nothing.
    // redrawChildren invalidates by itself and takes in the child, but leaves the paint to the
    // queue.
    const Case cases[] = {
        {true, false, false, 0, 1, 0}, {true, true, false, 1, 0, 0},  {false, false, false, 0, 0, 0},
        {false, true, false, 0, 0, 0}, {false, false, true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        LoggingWindow window;
        LoggingWindow child;
        const plat::Hwnd hwnd = Make(window, true);
        Make(child, true, hwnd);
        // Creating the child may have left entries in the parent's log after Make had cleared it.
        window.log.clear();
        {
            // No EndRedrawLock here: the destructor has to do the release.
            RedrawLock lock;
            BeginRedrawLock(lock, hwnd, c.invalidate, c.updateWindow, c.redrawChildren);
        }  // ends with its scope
        EXPECT_EQ(window.Paints(), c.paintsAtOnce) << c.invalidate << c.updateWindow << c.redrawChildren;
        plat::test::Drain();
        EXPECT_EQ(window.Paints(), c.paintsAtOnce + c.paintsLater)
            << c.invalidate << c.updateWindow << c.redrawChildren;
        EXPECT_EQ(child.Paints(), c.childPaints) << c.invalidate << c.updateWindow << c.redrawChildren;
        plat::DestroyWindow(hwnd);
    }
}

TEST_F(RedrawLockTest, ALockOnAHiddenOrNullWindowDoesNothing) {
    LoggingWindow window;
    const plat::Hwnd hwnd = Make(window, false);
    RedrawLock lock;
    BeginRedrawLock(lock, hwnd, true, true, true);
    // The empty window marks a lock without effect. The flags are stored all the same.
    EXPECT_FALSE(lock.window);
    EXPECT_TRUE(lock.invalidate);
    // The window is visible by the time the lock ends, so the release has to go by what the lock
    // holds and not by how the window looks now.
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    plat::test::Drain();
    // Showing the window caused paints of its own. With those removed, anything left would come
    // from the lock.
    window.log.erase(std::remove(window.log.begin(), window.log.end(), kPaint), window.log.end());
    EndRedrawLock(lock);
    EXPECT_EQ(GetRedrawLockCount(hwnd), 0);
    EXPECT_TRUE(window.log.empty());
    RedrawLock none;
    BeginRedrawLock(none, {}, true, true, true);
    EXPECT_FALSE(none.window);
    EndRedrawLock(none);
}

TEST_F(RedrawLockTest, ACopyIsALevelOfItsOwn) {
    LoggingWindow window;
    const plat::Hwnd hwnd = Make(window, true);
    RedrawLock lock;
    BeginRedrawLock(lock, hwnd, true, true, false);
    {
        RedrawLock copy(lock);
        EXPECT_EQ(copy.window, hwnd);
        EXPECT_EQ(GetRedrawLockCount(hwnd), 2);
        EndRedrawLock(lock);
        // The second call must not take away the level that belongs to the copy, which would turn
        // drawing on too early.
        EndRedrawLock(lock);
        EXPECT_EQ(GetRedrawLockCount(hwnd), 1) << "one release per lock";
        EXPECT_EQ(window.log, (std::vector<LoggingWindow::Entry>{kOff}));
    }
    // The copy went out of scope and was the last level. It took the flags over too, hence the
    // immediate paint.
    EXPECT_EQ(window.log, (std::vector<LoggingWindow::Entry>{kOff, kOn, kPaint}));
    // A copy of a lock that does nothing does nothing either.
    RedrawLock idle;
    RedrawLock idleCopy(idle);
    EXPECT_FALSE(idleCopy.window);
}

TEST_F(RedrawLockTest, TheWindowCanDecideHowToUpdate) {
    struct Case {
        int32_t mode;
        plat::LResult answer;
        bool asked;
        size_t paints;
    };
    // Asked for its view, a window that answers 0 is repainted by the lock, while 1 means that it
    // sees to that itself. Mode 7 is neither asked nor repainted, although both flags are true;
    // drawing is still turned on again.
    const Case cases[] = {
        {RedrawLock::eAskWindow, 0, true, 1}, {RedrawLock::eAskWindow, 1, true, 0}, {7, 0, false, 0}};
    for (const Case& c : cases) {
        LoggingWindow window;
        const plat::Hwnd hwnd = Make(window, true);
        window.smartAnswer = c.answer;
        RedrawLock lock;
        BeginRedrawLock(lock, hwnd, true, true, false);
        // The mode may be set after the lock began, as it is read only at the release.
        lock.mode = c.mode;
        EndRedrawLock(lock);
        // The order matters: drawing is on again before the window is asked, and the paint follows
        // its answer.
        std::vector<LoggingWindow::Entry> expected{kOff, kOn};
        if (c.asked) expected.push_back({LoggingWindow::Smart(), 0});
        for (size_t i = 0; i < c.paints; ++i) expected.push_back(kPaint);
        EXPECT_EQ(window.log, expected) << c.mode << " " << c.answer;
        plat::DestroyWindow(hwnd);
    }
}

TEST_F(RedrawLockTest, ADestroyedWindowsCountNeverPassesToAnother) {
    auto first = std::make_unique<LoggingWindow>();
    const plat::Hwnd gone = Make(*first, true);
    // This lock is still held when its window dies, and is released only at the end, after another
    // window has taken the slot.
    RedrawLock stale;
    BeginRedrawLock(stale, gone, true, true, false);
    plat::DestroyWindow(gone);
    plat::test::Drain();
    first.reset();
    LoggingWindow second;
    const plat::Hwnd hwnd = Make(second, true);
    // A handle is more than its slot, so old and new differ even in the same place. A count filed
    // by slot alone would start the new window at 1, and its first lock would not turn drawing
    // off.
    EXPECT_NE(hwnd, gone);
    EXPECT_EQ(hwnd.Slot(), gone.Slot()) << "the new window takes the dead one's slot";
    EXPECT_EQ(GetRedrawLockCount(hwnd), 0);
    RedrawLock lock;
    BeginRedrawLock(lock, hwnd, true, true, false);
    EXPECT_EQ(second.log, (std::vector<LoggingWindow::Entry>{kOff})) << "a lock of its own, not a nested one";
    // Ending the stale lock must leave the new window's count at 1; lowering it would turn drawing
    // on while its lock still holds.
    EndRedrawLock(stale);
    EXPECT_EQ(GetRedrawLockCount(gone), 0);
    EXPECT_EQ(GetRedrawLockCount(hwnd), 1);
    EXPECT_EQ(second.log, (std::vector<LoggingWindow::Entry>{kOff}));
    EndRedrawLock(lock);
    EXPECT_EQ(second.log, (std::vector<LoggingWindow::Entry>{kOff, kOn, kPaint}));
}

}  // namespace
}  // namespace vuna::test
