#pragma once

// The window test harness: the test program's main creates the application on the offscreen
// platform (unless QT_QPA_PLATFORM names another), registers the DejaVu fonts and installs a test
// clock, so that no test depends on the screen, the installed fonts or the wall clock.

#include <gtest/gtest.h>

#include <QImage>
#include <cstddef>

#include "platform/core/Hwnd.h"
#include "platform/windows/TestClock.h"
#include "platform/windows/Window.h"

namespace plat::test {

// The clock installed for the whole program.
TestClock& Clock();
// Delivers posted messages and paints until the queue is idle.
size_t Drain();
// Shows a top-level window, activates it and waits (boundedly) until the platform reports it
// active. False when it never became active.
bool ShowActive(Hwnd hwnd);
// A copy of what the window last painted.
QImage Snapshot(Hwnd hwnd);

// A shown, active, frameless top-level window of kHostSize at kHostOrigin for each test; windows
// still alive after a test are destroyed and the queue is drained.
class ActiveWindowTest : public ::testing::Test {
protected:
    static constexpr Size kHostSize{320, 200};
    static constexpr Point kHostOrigin{40, 30};

    void SetUp() override;
    void TearDown() override;
    Hwnd Host() const { return m_host.GetHwnd(); }

private:
    Window m_host;
};

}  // namespace plat::test
