/*
 * Holds the screen DPI, the device context caps, the per-window DPI and the system metrics to one
 * value, read from QT_FONT_DPI or 96 when that is unset, while the device pixel ratio stays 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestHarness.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Dpi.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/SystemMetrics.h"

namespace plat {
namespace {

// Runs twice: as is (96 DPI) and in its own entry with QT_FONT_DPI=144.
class ScreenDpi : public test::ActiveWindowTest {};

TEST_F(ScreenDpi, FollowsTheFontDpiWithoutScalingPixels) {
    const char* forced = std::getenv("QT_FONT_DPI");
    const int32_t want = forced ? std::atoi(forced) : 96;
    EXPECT_EQ(GetScreenDpi(), want);
    EXPECT_EQ(GetDevicePixelRatio(), 1.0);

    DeviceContext* screen = GetDC(Hwnd{});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetDeviceCaps(LOGPIXELSX), want);
    EXPECT_EQ(screen->GetDeviceCaps(LOGPIXELSY), want);
    ReleaseDC(Hwnd{}, screen);

    EXPECT_EQ(GetDpiForWindow(Host()), want);
    EXPECT_EQ(GetDpiForWindow(Hwnd{}), 0);
    // With 144 DPI the icon is 16 * 144 / 96 = 24 pixels wide and the edge 3.
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), MulDiv(16, want, 96));
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), MulDiv(2, want, 96));
}

}  // namespace
}  // namespace plat
