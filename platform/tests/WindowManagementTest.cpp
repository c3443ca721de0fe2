/*
 * Exercises the window management calls against live windows and the Qt widgets behind them:
 * placement, monitors, redraw locks, snapshots, cursors, popups, regions, enabling, subclass hooks
 * and control colours. Recording windows log the messages they get, and a handler can answer a
 * message by setting a result and returning true. A typical test creates windows, makes a call,
 * drains the queue where delivery or painting is deferred, and compares the log, pixels or widget
 * state. The redraw lock, the cursor, the class registry and the hook trace are shared beyond one
 * window, so the tests that touch them put them back before they end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <string>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/windows/ClassRegistry.h"
#include "platform/core/Codes.h"
#include "platform/controls/ControlColor.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/shell/DisplayChangeWatcher.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/HalftoneBrush.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Monitor.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Popup.h"
#include "platform/QtBridge.h"
#include "platform/drawing/Region.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/WindowPlacement.h"
#include "platform/windows/WindowSnapshot.h"
#include "platform/windows/WindowSubclass.h"

namespace plat {
namespace {

using test::RecordingWindow;

// A window that fills its client area with one colour whenever it paints.
class FilledWindow : public RecordingWindow {
public:
    // The handler captures this, so the object has to stay at one address while its window lives.
    // Tests read the paint count to see whether a WM_PAINT came, and the pixels to see where the
    // colour landed.
    explicit FilledWindow(ColorRef c) : color(c) {
        handler = [this](MsgId msg, WParam, LParam, LResult& result) {
            if (msg != WM_PAINT) {
                return false;
            }
            PaintStruct ps;
            DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
            // Fills the whole client rectangle rather than the invalid part, so a test may probe
            // any pixel the window is allowed to paint.
            dc->FillSolidRect(GetClientRect(GetHwnd()), color);
            EndPaint(GetHwnd(), &ps);
            ++paints;
            result = 0;
            return true;
        };
    }
    ColorRef color;
    int paints = 0;
};

class WindowManagementTest : public test::ActiveWindowTest {};

TEST_F(WindowManagementTest, MaximiseMinimiseAndRestoreKeepTheNormalRectangle) {
    RecordingWindow frame;
    // The rectangle is 300 by 200. It must come back unchanged as the normal position through the
    // maximised and the minimised state, which is what lets a restore find its way back.
    const Rect normal{60, 50, 60 + 300, 50 + 200};
    ASSERT_TRUE(frame.Create(Hwnd(), normal, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    const Hwnd h = frame.GetHwnd();
    MonitorInfo monitor;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &monitor));

    ShowWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(GetWindowRect(h), monitor.rcWork);
    // Asserted rather than expected, because calling back() on an empty list is undefined.
    ASSERT_FALSE(frame.Only(WM_SIZE).empty());
    EXPECT_EQ(frame.Only(WM_SIZE).back().wParam, SIZE_MAXIMIZED);
    WindowPlacement placement;
    ASSERT_TRUE(GetWindowPlacement(h, &placement));
    EXPECT_EQ(placement.showCmd, uint32_t(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition, normal);

    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(frame.Only(WM_SIZE).back().wParam, SIZE_MINIMIZED);
    ASSERT_TRUE(GetWindowPlacement(h, &placement));
    EXPECT_EQ(placement.showCmd, uint32_t(SW_SHOWMINIMIZED));
    EXPECT_EQ(placement.rcNormalPosition, normal);

    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(GetWindowRect(h), normal);
    EXPECT_EQ(frame.Only(WM_SIZE).back().wParam, SIZE_RESTORED);
    // The count is taken after the real restore, so the repeated one must leave it as it is.
    const size_t sizes = frame.Count(WM_SIZE);
    ShowWindow(h, SW_RESTORE);
    EXPECT_EQ(frame.Count(WM_SIZE), sizes) << "restoring a normal window changes nothing";

    // A stored rectangle on no monitor comes back onto one.
    WindowPlacement stored;
    stored.showCmd = SW_SHOWNORMAL;
    stored.rcNormalPosition = {20000, 20000, 20000 + 250, 20000 + 150};
    ASSERT_TRUE(SetWindowPlacement(h, &stored));
    // A rectangle at 20000, 20000 is expected to keep its size, 250 by 150, while its position may
    // change. The test checks just that the result touches some monitor, since the place chosen
    // depends on the screen.
    EXPECT_EQ(GetWindowRect(h).GetSize(), (Size{250, 150}));
    EXPECT_NE(MonitorFromRect(GetWindowRect(h), MONITOR_DEFAULTTONULL), 0u);
    // Going straight to maximised must still store the normal rectangle from the placement, or a
    // later restore would have no size to return to.
    stored.showCmd = SW_SHOWMAXIMIZED;
    stored.rcNormalPosition = normal;
    ASSERT_TRUE(SetWindowPlacement(h, &stored));
    EXPECT_TRUE(IsZoomed(h));
    ASSERT_TRUE(GetWindowPlacement(h, &placement));
    EXPECT_EQ(placement.rcNormalPosition, normal);
    DestroyWindow(h);
}

TEST_F(WindowManagementTest, MonitorsOfPointsRectanglesAndWindows) {
    const std::vector<HMonitor> monitors = EnumDisplayMonitors();
    ASSERT_FALSE(monitors.empty());
    MonitorInfo info;
    ASSERT_TRUE(GetMonitorInfo(monitors[0], &info));
    // Five pixels in from the top left corner, so the point lies on the first monitor wherever the
    // desktop puts that monitor.
    const Point inside{info.rcMonitor.left + 5, info.rcMonitor.top + 5};
    EXPECT_EQ(MonitorFromPoint(inside, MONITOR_DEFAULTTONULL), monitors[0]);
    // A point far off the desktop separates the flags: the null flag gives 0, while the nearest
    // and primary flags fall back to a monitor.
    EXPECT_EQ(MonitorFromPoint({-50000, -50000}, MONITOR_DEFAULTTONULL), 0u);
    EXPECT_NE(MonitorFromPoint({-50000, -50000}, MONITOR_DEFAULTTONEAREST), 0u);
    EXPECT_NE(MonitorFromPoint({-50000, -50000}, MONITOR_DEFAULTTOPRIMARY), 0u);
    // Holds as long as the host is shown on the first monitor in the list.
    EXPECT_EQ(MonitorFromWindow(Host(), MONITOR_DEFAULTTONULL), monitors[0]);
    EXPECT_EQ(MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONULL), 0u);
    // An intersection equal to the work area means that no part of it sticks out of the monitor.
    EXPECT_TRUE(Rect::Intersect(info.rcWork, info.rcMonitor) == info.rcWork) << "the work area lies inside";
    EXPECT_FALSE(GetMonitorInfo(0, &info));
}

TEST_F(WindowManagementTest, RedrawLockHoldsOneWindowsPaintingUntilReleased) {
    FilledWindow a(RGB(255, 0, 0));
    FilledWindow b(RGB(0, 0, 255));
    ASSERT_TRUE(a.Create(Host(), {0, 0, 50, 50}, u"", WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(b.Create(Host(), {60, 0, 110, 50}, u"", WS_CHILD | WS_VISIBLE));
    // Lets the first paints happen before the count is reset, so that later paints can be put down
    // to the lock and its release.
    test::Drain();
    a.paints = 0;

    ASSERT_TRUE(LockWindowUpdate(a.GetHwnd()));
    // The lock is shared between windows: while the first window holds it, a request for another
    // one fails and leaves the first lock in force, as the paint count of 0 below shows.
    EXPECT_FALSE(LockWindowUpdate(b.GetHwnd())) << "one lock at a time";
    InvalidateRect(a.GetHwnd(), nullptr, true);
    test::Drain();
    EXPECT_EQ(a.paints, 0);
    // A null handle releases the lock. The invalidation made meanwhile was kept, not lost, so the
    // next drain paints exactly once.
    EXPECT_TRUE(LockWindowUpdate(Hwnd()));
    test::Drain();
    EXPECT_EQ(a.paints, 1);
    EXPECT_TRUE(LockWindowUpdate(b.GetHwnd()));
    // Releases the second lock too, since a lock left behind would make the next request fail.
    LockWindowUpdate(Hwnd());
}

TEST_F(WindowManagementTest, SnapshotHoldsTheChildrenAndSavesAsBmp) {
    FilledWindow parent(RGB(255, 0, 0));
    FilledWindow child(RGB(0, 0, 255));
    FilledWindow hidden(RGB(0, 255, 0));
    ASSERT_TRUE(parent.Create(Host(), {0, 0, 80, 60}, u"", WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(child.Create(parent.GetHwnd(), {10, 20, 30, 40}, u"", WS_CHILD | WS_VISIBLE));
    // Made without WS_VISIBLE. It covers x 50 to 80 and y 0 to 20, so the probe at 60, 5 would
    // turn green if the snapshot took in hidden windows.
    ASSERT_TRUE(hidden.Create(parent.GetHwnd(), {50, 0, 80, 20}, u"", WS_CHILD));
    test::Drain();

    HBitmap shot = WindowSnapshot::Take(parent.GetHwnd());
    ASSERT_TRUE(shot);
    DeviceContext* dc = CreateCompatibleDC(nullptr);
    dc->SelectObject(shot);
    EXPECT_EQ(dc->GetPixel(5, 5), RGB(255, 0, 0));
    // The child starts at 10, 20 in its parent, so 15, 25 lies five pixels inside it and must show
    // blue over the parent's red.
    EXPECT_EQ(dc->GetPixel(15, 25), RGB(0, 0, 255));
    EXPECT_EQ(dc->GetPixel(60, 5), RGB(255, 0, 0)) << "hidden children stay out";
    // The context goes before the bitmap, because GDI does not delete a bitmap that is still
    // selected into a context.
    DeleteDC(dc);

    const std::string path = QDir::tempPath().toStdString() + "/vuna_snapshot_test.bmp";
    const std::u16string widePath(path.begin(), path.end());
    ASSERT_TRUE(WindowSnapshot::SaveBmp(shot, widePath));
    // Reading the file back with Qt's own BMP decoder checks the written format independently of
    // the code that saved it.
    const QImage saved(QString::fromStdString(path), "BMP");
    ASSERT_EQ(saved.size(), QSize(80, 60));
    EXPECT_EQ(saved.pixelColor(15, 25), QColor(0, 0, 255));
    QFile::remove(QString::fromStdString(path));
    DeleteObject(shot);
    // The handle is stale after DeleteObject, so saving has to fail; a null window likewise gives
    // no snapshot.
    EXPECT_FALSE(WindowSnapshot::SaveBmp(shot, widePath));
    EXPECT_FALSE(WindowSnapshot::Take(Hwnd()));
}

TEST_F(WindowManagementTest, ForegroundAndFlashing) {
    EXPECT_EQ(GetForegroundWindow(), Host());
    RecordingWindow other;
    // Created without WS_VISIBLE, so the host stays the foreground window for the checks below.
    ASSERT_TRUE(other.Create(Hwnd(), {0, 0, 40, 40}, u"other", WS_POPUP));
    FlashWInfo flash{other.GetHwnd(), FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    // The result tells whether the window was active before the call: false for this popup, true
    // for the host further down. A window that is not active gets an attention request, which is
    // counted.
    EXPECT_FALSE(FlashWindowEx(flash));
    EXPECT_EQ(FlashRequests(other.GetHwnd()), 1u);
    flash.hwnd = Host();
    EXPECT_TRUE(FlashWindowEx(flash)) << "the active window";
    EXPECT_EQ(FlashRequests(Host()), 0u) << "needs no attention";
    EXPECT_FALSE(SetForegroundWindow(Hwnd()));
    EXPECT_TRUE(BringWindowToTop(other.GetHwnd()));
    DestroyWindow(other.GetHwnd());
}

TEST_F(WindowManagementTest, CursorsAndMouseLeave) {
    for (uint32_t id :
         {IDC_ARROW, IDC_WAIT, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, kCursorDragMove, kCursorDragCopy}) {
        // A known cursor id is its own handle here, and an unknown one gives 0. That is why
        // GetCursor can be compared with an id below.
        EXPECT_EQ(LoadCursor(id), id);
    }
    EXPECT_EQ(LoadCursor(12345), 0u);
    // SetCursor returns the cursor it replaces; keeping it lets the test put the old one back.
    const HCursor before = SetCursor(LoadCursor(IDC_WAIT));
    EXPECT_EQ(GetCursor(), IDC_WAIT);
    EXPECT_EQ(SetCursor(before), IDC_WAIT);

    RecordingWindow tracked;
    ASSERT_TRUE(tracked.Create(Host(), {0, 0, 50, 50}, u"", WS_CHILD | WS_VISIBLE));
    QWidget* widget = WidgetOf(tracked.GetHwnd());
    // Not under the mouse: the leave comes at once.
    ASSERT_TRUE(TrackMouseEvent({TME_LEAVE, tracked.GetHwnd()}));
    test::Drain();
    EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 1u);

    // Set by hand to stand for a mouse over the widget. The request then stays pending, so the
    // count remains 1 until a leave event arrives.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    ASSERT_TRUE(TrackMouseEvent({TME_LEAVE, tracked.GetHwnd()}));
    test::Drain();
    EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 1u);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    // The first leave event uses up the request, so this second one adds no message and the count
    // goes from 1 to 2, not 3.
    QCoreApplication::sendEvent(widget, &leave);
    test::Drain();
    EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 2u) << "one leave per request";

    // Without the attribute the new request would be answered at once and there would be nothing
    // left to cancel.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    ASSERT_TRUE(TrackMouseEvent({TME_LEAVE, tracked.GetHwnd()}));
    ASSERT_TRUE(TrackMouseEvent({TME_LEAVE | TME_CANCEL, tracked.GetHwnd()}));
    QCoreApplication::sendEvent(widget, &leave);
    test::Drain();
    EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 2u) << "cancelled";
}

TEST_F(WindowManagementTest, PopupsShowWithoutFocusAndCanBeTranslucentOrShaped) {
    FilledWindow tip(RGB(255, 255, 225));
    ASSERT_TRUE(tip.Create(Host(), {0, 0, 120, 30}, u"", WS_POPUP,
                           WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
    // The popup was created hidden at 0, 0; this call both moves it to 100, 90 and shows it, and
    // it must not take the foreground from the host.
    ASSERT_TRUE(Popup::ShowNoActivate(tip.GetHwnd(), {100, 90}));
    test::Drain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(IsWindowVisible(tip.GetHwnd()));
    EXPECT_EQ(GetWindowRect(tip.GetHwnd()).TopLeft(), (Point{100, 90}));
    EXPECT_EQ(GetForegroundWindow(), Host()) << "the host keeps the focus";

    QWidget* widget = WidgetOf(tip.GetHwnd());
    ASSERT_TRUE(SetLayeredWindowAttributes(tip.GetHwnd(), 0, 128, LWA_ALPHA));
    // An alpha of 128 out of 255 is an opacity of about 0.502. The tolerance leaves room for
    // rounding on the way through Qt.
    EXPECT_NEAR(widget->windowOpacity(), 128 / 255.0, 0.01);
    EXPECT_FALSE(SetLayeredWindowAttributes(Host(), 0, 128, LWA_ALPHA)) << "not layered";

    HRgn shape = CreateRectRgn(10, 0, 110, 30);
    ASSERT_TRUE(SetWindowRgn(tip.GetHwnd(), shape, true));
    // The region's right edge is exclusive, so 10 to 110 becomes a Qt rectangle at x 10 with a
    // width of 100.
    EXPECT_EQ(widget->mask().boundingRect(), QRect(10, 0, 100, 30));
    // A region that was set successfully belongs to the window layer, so the caller can no longer
    // delete it.
    EXPECT_FALSE(DeleteObject(shape)) << "the layer took the region";
    // A null region takes the shape off, and an empty widget mask means the window is unshaped.
    ASSERT_TRUE(SetWindowRgn(tip.GetHwnd(), HRgn(), false));
    EXPECT_TRUE(widget->mask().isEmpty());
    DestroyWindow(tip.GetHwnd());
}

// As GDI clips to the window region: a shaped window's corners keep what they held, whether it
// paints on WM_PAINT or through GetDC, until the region goes again.
TEST_F(WindowManagementTest, PaintingStaysInsideTheWindowRegion) {
    const ColorRef fill = RGB(255, 255, 225);
    FilledWindow tip(fill);
    ASSERT_TRUE(tip.Create(Host(), {0, 0, 40, 30}, u"", WS_POPUP,
                           WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
    // The region is passed without keeping its handle, because the window takes it over. Its
    // corners are rounded with a 12 by 12 ellipse, which leaves the outermost corner pixels
    // outside.
    ASSERT_TRUE(SetWindowRgn(tip.GetHwnd(), CreateRoundRectRgn(0, 0, 40, 30, 12, 12), true));
    ASSERT_TRUE(Popup::ShowNoActivate(tip.GetHwnd(), {100, 90}));
    test::Drain();
    const QRgb filled = qRgb(255, 255, 225);
    QImage shot = test::Snapshot(tip.GetHwnd());
    // The mask drops the alpha byte, so the comparisons look at red, green and blue alone.
    EXPECT_EQ(shot.pixel(20, 15) & 0xFFFFFFu, filled & 0xFFFFFFu);
    // The window is 40 by 30, so its last column is 39 and its last row is 29.
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29)}) {
        EXPECT_NE(shot.pixel(corner) & 0xFFFFFFu, filled & 0xFFFFFFu) << corner.x() << "," << corner.y();
    }

    // Paints outside WM_PAINT. The fill covers the full rectangle, so the corners stay clear of
    // red just because the context clips to the region.
    DeviceContext* dc = GetDC(tip.GetHwnd());
    dc->FillSolidRect({0, 0, 40, 30}, RGB(255, 0, 0));
    ReleaseDC(tip.GetHwnd(), dc);
    shot = test::Snapshot(tip.GetHwnd());
    EXPECT_EQ(shot.pixel(20, 15) & 0xFFFFFFu, qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_NE(shot.pixel(0, 0) & 0xFFFFFFu, qRgb(255, 0, 0) & 0xFFFFFFu);

    // Passing true asks for a redraw, and the drain lets that WM_PAINT run before the corner is
    // looked at again.
    ASSERT_TRUE(SetWindowRgn(tip.GetHwnd(), HRgn(), true));
    test::Drain();
    shot = test::Snapshot(tip.GetHwnd());
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFFu, filled & 0xFFFFFFu) << "without a region the corners paint";
    DestroyWindow(tip.GetHwnd());
}

// A dialog disables its owner while it runs; the dialog itself, and what it holds, stays usable.
TEST_F(WindowManagementTest, DisablingAnOwnerLeavesItsOwnedWindowsEnabled) {
    RecordingWindow owner;
    ASSERT_TRUE(owner.Create(Hwnd(), {100, 100, 400, 300}, u"owner", WS_POPUP | WS_VISIBLE));
    RecordingWindow ownerChild;
    ASSERT_TRUE(ownerChild.Create(owner.GetHwnd(), {0, 0, 50, 20}, u"", WS_CHILD | WS_VISIBLE));
    RecordingWindow dialog;
    ASSERT_TRUE(dialog.Create(owner.GetHwnd(), {150, 150, 350, 250}, u"dialog", WS_POPUP | WS_VISIBLE));
    RecordingWindow dialogChild;
    ASSERT_TRUE(dialogChild.Create(dialog.GetHwnd(), {0, 0, 50, 20}, u"", WS_CHILD | WS_VISIBLE));
    // Disabled by its own style from the start, which must be told apart from a state inherited
    // from the owner.
    RecordingWindow disabledPopup;
    ASSERT_TRUE(disabledPopup.Create(owner.GetHwnd(), {150, 150, 250, 200}, u"", WS_POPUP | WS_DISABLED));

    EnableWindow(owner.GetHwnd(), false);
    EXPECT_FALSE(WidgetOf(owner.GetHwnd())->isEnabled());
    EXPECT_FALSE(WidgetOf(ownerChild.GetHwnd())->isEnabled()) << "children go with their parent";
    EXPECT_TRUE(WidgetOf(dialog.GetHwnd())->isEnabled());
    EXPECT_TRUE(WidgetOf(dialogChild.GetHwnd())->isEnabled());
    EXPECT_FALSE(WidgetOf(disabledPopup.GetHwnd())->isEnabled()) << "its own state";
    EXPECT_TRUE(IsWindowEnabled(dialog.GetHwnd()));

    // Enabling the owner brings its child back but leaves the popup disabled, since that state was
    // never the owner's to lift.
    EnableWindow(owner.GetHwnd(), true);
    EXPECT_TRUE(WidgetOf(ownerChild.GetHwnd())->isEnabled());
    EXPECT_TRUE(WidgetOf(dialog.GetHwnd())->isEnabled());
    EXPECT_FALSE(WidgetOf(disabledPopup.GetHwnd())->isEnabled());
    // One call is enough: destroying the owner also destroys its children and the windows it owns.
    DestroyWindow(owner.GetHwnd());
}

TEST_F(WindowManagementTest, HalftoneGhostBarInvertsAndComesOffAgain) {
    FilledWindow splitter(RGB(255, 255, 255));
    ASSERT_TRUE(splitter.Create(Host(), {0, 0, 100, 60}, u"", WS_CHILD | WS_VISIBLE));
    test::Drain();
    const Rect bar{40, 0, 44, 60};
    // What a splitter does while it is dragged: outside WM_PAINT, on the window's context.
    const auto invert = [&] {
        DeviceContext* dc = GetDC(splitter.GetHwnd());
        const ColorRef oldBk = dc->SetBkColor(RGB(0xC0, 0xC0, 0xC0));
        HBrush brush = HalftoneBrush::Create();
        // An ASSERT leaves just the lambda, not the test, and needs the lambda to return void.
        ASSERT_TRUE(brush);
        const HBrush old = dc->SelectObject(brush);
        dc->PatBlt(bar.left, bar.top, bar.Width(), bar.Height(), PATINVERT);
        // The old brush goes back in before the delete, as GDI objects should not be deleted while
        // selected.
        dc->SelectObject(old);
        DeleteObject(brush);
        dc->SetBkColor(oldBk);
        ReleaseDC(splitter.GetHwnd(), dc);
    };
    invert();
    QImage shot = test::Snapshot(splitter.GetHwnd());
    EXPECT_NE(shot.pixelColor(40, 0), shot.pixelColor(41, 0)) << "a checker";
    EXPECT_NE(shot.pixelColor(40, 0), shot.pixelColor(40, 1));
    // Neighbours to the side and below differ while diagonal pixels match, which together make a
    // one-pixel checker.
    EXPECT_EQ(shot.pixelColor(40, 1), shot.pixelColor(41, 0));
    EXPECT_EQ(shot.pixelColor(39, 0), QColor(255, 255, 255)) << "outside the bar";
    invert();
    shot = test::Snapshot(splitter.GetHwnd());
    // Four columns over two rows take in both phases of the checker, so a leftover of either would
    // show.
    for (int x = bar.left; x < bar.right; ++x) {
        EXPECT_EQ(shot.pixelColor(x, 0), QColor(255, 255, 255));
        EXPECT_EQ(shot.pixelColor(x, 1), QColor(255, 255, 255));
    }
}

TEST(ClassRegistry, TemplatesMakeWindowsOfTheProgramsClasses) {
    int made = 0;
    // The factory captures a local counter by reference, so the class has to be unregistered
    // before the test ends; the registry would otherwise keep a dangling reference.
    ASSERT_TRUE(ClassRegistry::Register(u"CWindowListCtrl", [&] {
        ++made;
        return std::make_unique<RecordingWindow>();
    }));
    // Names are compared without regard to case, so this one counts as a duplicate and is refused.
    // An empty name is refused as well.
    EXPECT_FALSE(ClassRegistry::Register(u"cwindowlistctrl", [] { return std::make_unique<Window>(); }));
    EXPECT_FALSE(ClassRegistry::Register(u"", [] { return std::make_unique<Window>(); }));
    EXPECT_TRUE(ClassRegistry::IsRegistered(u"CWINDOWLISTCTRL"));
    EXPECT_NE(dynamic_cast<RecordingWindow*>(ClassRegistry::Make(u"CWindowListCtrl").get()), nullptr);
    // One call to Make ran the factory once; registering a duplicate and asking whether the name
    // is known did not run it.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ClassRegistry::Make(u"NoSuchClass"), nullptr);
    EXPECT_TRUE(ClassRegistry::Unregister(u"CWindowListCtrl"));
    EXPECT_FALSE(ClassRegistry::IsRegistered(u"CWindowListCtrl"));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(WindowManagementTest, DesktopChangesReachTheTopLevelWindows) {
    DisplayChangeWatcher::Install();
    // Installed twice on purpose: a second watcher would double the messages and break the counts
    // of one below.
    DisplayChangeWatcher::Install();
    RecordingWindow child;
    ASSERT_TRUE(child.Create(Host(), {0, 0, 10, 10}, u"", WS_CHILD));
    RecordingWindow frame;
    ASSERT_TRUE(frame.Create(Hwnd(), {50, 40, 50 + 200, 40 + 100}, u"", WS_POPUP));
    Rect suggested;
    frame.handler = [&](MsgId msg, WParam, LParam lParam, LResult&) {
        if (msg == WM_DPICHANGED) {
            // The rectangle is copied while the message is being handled, because the log keeps
            // just the raw lParam and the sender's rectangle may be gone afterwards.
            suggested = *reinterpret_cast<const Rect*>(lParam);
        }
        return false;
    };

    QEvent theme(QEvent::ThemeChange);
    // One theme event sent to the application object must produce both a theme and a system colour
    // message for the top-level window.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &theme);
    EXPECT_EQ(frame.Count(WM_THEMECHANGED), 1u);
    EXPECT_EQ(frame.Count(WM_SYSCOLORCHANGE), 1u);
    EXPECT_EQ(child.Count(WM_THEMECHANGED), 0u) << "children hear it from their frame";

    QScreen* screen = QGuiApplication::primaryScreen();
    const int32_t dpi = int32_t(screen->logicalDotsPerInch());
    // The signal is emitted by hand with twice the screen's value. The real screen does not
    // change, so the message has to take its number from the signal.
    Q_EMIT screen->logicalDotsPerInchChanged(qreal(dpi * 2));
    ASSERT_EQ(frame.Count(WM_DPICHANGED), 1u);
    EXPECT_EQ(frame.Only(WM_DPICHANGED)[0].wParam, MakeWParam(dpi * 2, dpi * 2));
    // The frame is 200 by 100 at 50, 40. Doubling the resolution suggests 400 by 200 with the top
    // left corner kept.
    EXPECT_EQ(suggested, (Rect{50, 40, 50 + 400, 40 + 200}));
    Q_EMIT screen->logicalDotsPerInchChanged(qreal(dpi));
    EXPECT_EQ(frame.Count(WM_DPICHANGED), 2u);
    DestroyWindow(frame.GetHwnd());
    DestroyWindow(child.GetHwnd());
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// A hook is a plain function and can capture nothing, so it reaches the running test's list
// through this pointer, which must be set before a WM_USER arrives.
std::vector<std::string>* g_hookTrace = nullptr;

// Notes its id and data, then passes the message down the chain through DefSubclassProc. The
// exception is hook 2 with a wParam of 1: it answers 99 itself, so neither the older hook nor the
// window sees the message.
LResult TraceHook(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, uintptr_t id, uintptr_t refData) {
    if (msg == WM_USER) {
        g_hookTrace->push_back("hook" + std::to_string(id) + ":" + std::to_string(refData));
        if (id == 2 && wParam == 1) {
            return 99;  // eaten
        }
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

TEST_F(WindowManagementTest, SubclassHooksRunBeforeTheWindowLatestFirst) {
    std::vector<std::string> trace;
    g_hookTrace = &trace;
    RecordingWindow control;
    ASSERT_TRUE(control.Create(Host(), {0, 0, 10, 10}, u"", WS_CHILD));
    control.handler = [&](MsgId msg, WParam, LParam, LResult& result) {
        if (msg == WM_USER) {
            trace.push_back("window");
            result = 7;
            return true;
        }
        return false;
    };
    const Hwnd h = control.GetHwnd();
    ASSERT_TRUE(SetWindowSubclass(h, TraceHook, 1, 10));
    ASSERT_TRUE(SetWindowSubclass(h, TraceHook, 2, 20));
    // The same function and id update the entry instead of adding one: the data turns from 10 to
    // 11 and the hook keeps its place, still running after hook 2.
    ASSERT_TRUE(SetWindowSubclass(h, TraceHook, 1, 11)) << "same hook: new data";

    EXPECT_EQ(SendMessage(h, WM_USER, 0), 7);
    EXPECT_EQ(trace, (std::vector<std::string>{"hook2:20", "hook1:11", "window"}));
    trace.clear();
    EXPECT_EQ(SendMessage(h, WM_USER, 1), 99);
    EXPECT_EQ(trace, std::vector<std::string>{"hook2:20"});

    EXPECT_TRUE(RemoveWindowSubclass(h, TraceHook, 2));
    EXPECT_FALSE(RemoveWindowSubclass(h, TraceHook, 2));
    trace.clear();
    // The same wParam that hook 2 used to stop now reaches the window, which proves the hook has
    // left the chain.
    EXPECT_EQ(SendMessage(h, WM_USER, 1), 7);
    EXPECT_EQ(trace, (std::vector<std::string>{"hook1:11", "window"}));
    DestroyWindow(h);
    EXPECT_FALSE(RemoveWindowSubclass(h, TraceHook, 1)) << "hooks end with the window";
    // The list is a local of this test, so the pointer is cleared before the list goes.
    g_hookTrace = nullptr;
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST_F(WindowManagementTest, ControlColoursComeFromTheParentsAnswer) {
    RecordingWindow parent;
    ASSERT_TRUE(parent.Create(Host(), {0, 0, 100, 100}, u"", WS_CHILD | WS_VISIBLE));
    RecordingWindow control;
    ASSERT_TRUE(control.Create(parent.GetHwnd(), {0, 0, 50, 20}, u"", WS_CHILD | WS_VISIBLE));
    HBrush yellow = CreateSolidBrush(RGB(255, 255, 0));
    parent.handler = [&](MsgId msg, WParam wParam, LParam lParam, LResult& result) {
        // The message carries the control's handle in lParam and its device context in wParam.
        // Checking the handle limits the answer to this one control.
        if (msg != WM_CTLCOLORSTATIC || Hwnd::FromParam(uintptr_t(lParam)) != control.GetHwnd()) {
            return false;
        }
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        dc->SetTextColor(RGB(200, 0, 0));
        dc->SetBkColor(RGB(255, 255, 0));
        // The brush goes back as the message result, while the text and background colours are
        // left on the device context for the caller to read.
        result = LResult(yellow.Value());
        return true;
    };

    const ControlColors answered = ControlColor::Ask(control.GetHwnd(), WM_CTLCOLORSTATIC);
    EXPECT_TRUE(answered.answered);
    EXPECT_EQ(answered.text, RGB(200, 0, 0));
    EXPECT_EQ(answered.background, RGB(255, 255, 0));
    EXPECT_EQ(answered.brush, yellow);
    // For a solid brush the answer also gives the brush's colour, so a control can fill without
    // looking into the handle.
    EXPECT_EQ(answered.brushColor, RGB(255, 255, 0));

    // The parent's handler declines this message, so the system's window colours stand in. A
    // button falls back to the button face instead.
    const ControlColors defaults = ControlColor::Ask(control.GetHwnd(), WM_CTLCOLOREDIT);
    EXPECT_FALSE(defaults.answered);
    EXPECT_EQ(defaults.text, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(defaults.background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ControlColor::Ask(control.GetHwnd(), WM_CTLCOLORBTN).background, GetSysColor(COLOR_BTNFACE));
    // The answer merely lends the brush; the test made it and deletes it after its last use.
    DeleteObject(yellow);
}

}  // namespace
}  // namespace plat
