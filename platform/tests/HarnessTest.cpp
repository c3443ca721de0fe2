/*
 * Checks the surroundings that the window tests build on: Qt platform, font, number format, clock
 * and host window. The tests mainly read what the ActiveWindowTest fixture has prepared.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestHarness.h"
#include "platform/QtBridge.h"
#include "platform/windows/TimerService.h"

namespace plat {
namespace {

// What every window test of the program relies on from the harness.
class HarnessTest : public test::ActiveWindowTest {};

TEST_F(HarnessTest, ProvidesAFixedEnvironment) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Has to stop the test, because the pointer is compared as a C string on the next line.
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), platform);
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family().toStdString(), "DejaVu Sans");
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5") << "numbers use the C locale";

    const uint32_t before = GetTickCount();
    // The clock moves only by hand here, so the difference can be checked as exactly 25; the
    // unsigned subtraction also holds if the tick count wraps.
    test::Clock().Advance(25);
    EXPECT_EQ(GetTickCount() - before, 25u) << "the test clock is installed";
}

TEST_F(HarnessTest, HostIsShownActiveAndPlaced) {
    QWidget* widget = WidgetOf(Host());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->isActiveWindow());
    EXPECT_EQ(GetWindowRect(Host()),
              Rect::FromSize(kHostOrigin.x, kHostOrigin.y, kHostSize.cx, kHostSize.cy));
}

}  // namespace
}  // namespace plat
