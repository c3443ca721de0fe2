#include "TestHarness.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "platform/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/Styles.h"

namespace plat::test {

namespace {
TestClock g_clock(1'000'000);
}

TestClock& Clock() {
    return g_clock;
}

size_t Drain() {
    return MessageQueue::ProcessPending();
}

bool ShowActive(Hwnd hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget) {
        return false;
    }
    ShowWindow(hwnd, SW_SHOW);
    widget->activateWindow();
    // Activation is an answer from the window system; give it a bounded number of rounds.
    for (int round = 0; round < 200 && !widget->isActiveWindow(); ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Drain();
    return widget->isActiveWindow();
}

QImage Snapshot(Hwnd hwnd) {
    return SnapshotSurface(hwnd);
}

void ActiveWindowTest::SetUp() {
    Drain();
    const Rect place = Rect::FromSize(kHostOrigin.x, kHostOrigin.y, kHostSize.cx, kHostSize.cy);
    ASSERT_TRUE(m_host.Create({}, place, u"host", WS_POPUP | WS_CLIPCHILDREN));
    ASSERT_TRUE(ShowActive(Host()));
}

void ActiveWindowTest::TearDown() {
    Drain();
    ShutdownWindows();
    Drain();
}

}  // namespace plat::test
