#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "MainFrameSupport.h"
#include "platform/QtBridge.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna::test {
namespace {

// A picture for people: the tip of the tool bar's favorite button below the button, saved as
// $VUNA_TIP_SCREENSHOT. Skipped unless that variable names the file, as under xvfb-run with
// QT_QPA_PLATFORM=xcb.
using ToolBarTipScreenshotTest = MainFrameFixture;

TEST_F(ToolBarTipScreenshotTest, TipBelowTheFavoriteButton) {
    const char* path = std::getenv("VUNA_TIP_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_TIP_SCREENSHOT names no file";
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 700, 300, true);
    m_frame->OnIdle();
    Pump(500);
    plat::ToolBar& bar = m_frame->ToolBar();
    plat::WidgetOf(bar.GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    plat::Rect button;
    ASSERT_EQ(plat::SendMessage(bar.GetHwnd(), plat::TB_GETRECT, 103, plat::LParam(&button)), 1);
    plat::SendMessage(bar.GetHwnd(), plat::WM_MOUSEMOVE, 0,
                      plat::PackPoint({button.left + button.Width() / 2, button.top + 4}));
    plat::test::Clock().Advance(500);
    Pump(500);
    ASSERT_EQ(bar.TipText(), u"Toggle favorite state (add/remove to favorites)");
    QWidget* frame = plat::WidgetOf(m_frame->GetHwnd());
    const QImage shot = frame->screen()->grabWindow(0, frame->x(), frame->y(), frame->width(), 160).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
}

}  // namespace
}  // namespace vuna::test
