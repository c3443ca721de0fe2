#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "MainFrameSupport.h"
#include "app/frame/StatisticPanes.h"
#include "platform/QtBridge.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// A picture for people: "Graphics I" in front with the by-line histogram of a find over a view,
// saved as $VUNA_GRAPHICS_SCREENSHOT. Skipped unless the variable names where to save, as under
// xvfb-run with QT_QPA_PLATFORM=xcb.
using GraphicsPaneScreenshotTest = MainFrameFixture;

TEST_F(GraphicsPaneScreenshotTest, AFindFillsGraphicsI) {
    const char* path = std::getenv("VUNA_GRAPHICS_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_GRAPHICS_SCREENSHOT names no file";
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "2026-12-31 10:00:00 " +
                std::string(i % 7 == 0 || (i > 1200 && i < 1500) ? "ERROR" : "INFO") + " request " +
                std::to_string(i) + "\n";
    const std::string log = m_temp / "server.log";
    WriteFile(log, text);
    Start({Orvik::fromUtf8(log)});
    plat::MoveWindow(m_frame->GetHwnd(), 0, 0, 1100, 700, true);
    Pump(300);
    CLargeFileView* view = m_frame->GetActiveView(true)->GetLogView();
    FindParameters find;
    find.option7 = 1;
    FindExpression expression;
    expression.text = u"ERROR";
    expression.narrowText = "ERROR";
    find.expressions.push_back(expression);
    ASSERT_TRUE(view->StartFind(find, nullptr, false));
    Pump(1500);
    m_frame->BringPaneToFront(m_frame->GraphicsPanes().At(0).GetHwnd());
    Pump(800);
    QWidget* frame = plat::WidgetOf(m_frame->GetHwnd());
    ASSERT_NE(frame, nullptr);
    const QImage shot = frame->screen()->grabWindow(0, 0, 0, 1100, 700).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
}

}  // namespace
}  // namespace vuna::test
