#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "MainFrameSupport.h"
#include "platform/QtBridge.h"

namespace vuna::test {
namespace {

// A picture for people: the frame's tool bar without a view and with one, saved as
// $VUNA_FRAME_SCREENSHOT-none.png and -view.png. Skipped unless that variable names where to
// save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
using FrameStatesScreenshotTest = MainFrameFixture;

TEST_F(FrameStatesScreenshotTest, ToolBarWithoutAndWithAView) {
    const char* prefix = std::getenv("VUNA_FRAME_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_FRAME_SCREENSHOT names no file";
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 900, 400, true);
    m_frame->OnIdle();
    Pump(500);
    const QImage none = Grab(m_frame->GetHwnd());
    ASSERT_FALSE(none.isNull());
    EXPECT_TRUE(none.save(QString::fromStdString(std::string(prefix) + "-none.png")));

    ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("shown.log", 40))), nullptr);
    Pump(300);
    m_frame->OnIdle();
    Pump(500);
    const QImage view = Grab(m_frame->GetHwnd());
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view.save(QString::fromStdString(std::string(prefix) + "-view.png")));
}

}  // namespace
}  // namespace vuna::test
