/*
 * Gives window tests a shared clock, a way to run the message queue until idle, and a host window
 * that is created and activated before each test and destroyed after it.
 */
#include "TestHarness.h"

#include <chrono>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "platform/windows/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat::test {

namespace {
TestClock g_clock(1'000'000);
}

TestClock& Clock() { return g_clock; }

size_t Drain() { return MessageQueue::ProcessPending(); }

bool ShowActive(Hwnd hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget) {
        return false;
    }
    ShowWindow(hwnd, SW_SHOW);
    widget->activateWindow();
    // Activation is an answer from the window system, which is slow on a loaded machine: wait for
    // it, but not for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline runs on the real steady clock, because nothing in this loop moves the test
    // clock.
    while (!widget->isActiveWindow() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!widget->isActiveWindow()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Showing and activating can post messages; they are delivered first, and the active state is
    // then read again for the answer.
    Drain();
    return widget->isActiveWindow();
}

QImage Snapshot(Hwnd hwnd) { return SnapshotSurface(hwnd); }

void ActiveWindowTest::SetUp() {
    Drain();
    const Rect place = Rect::FromSize(kHostOrigin.x, kHostOrigin.y, kHostSize.cx, kHostSize.cy);
    ASSERT_TRUE(m_host.Create({}, place, u"host", WS_POPUP | WS_CLIPCHILDREN));
    ASSERT_TRUE(ShowActive(Host()));
}

void ActiveWindowTest::TearDown() {
    Drain();
    // Messages still queued are delivered while their windows exist; the second drain takes what
    // the destruction posts.
    ShutdownWindows();
    Drain();
}

}  // namespace plat::test
