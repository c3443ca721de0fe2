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
#include "dialogs/CWindowListDialog.h"
#include "platform/QtBridge.h"
#include "views/CFileView.h"

namespace vuna::test {
namespace {

// A picture for people: the main window with five views and the window list over it, the line
// of the active view selected, saved as $VUNA_WINDOWLIST_SCREENSHOT. Skipped unless that
// variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
using WindowListScreenshotTest = MainFrameFixture;

TEST_F(WindowListScreenshotTest, DialogOverTheFrame) {
    const char* path = std::getenv("VUNA_WINDOWLIST_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_WINDOWLIST_SCREENSHOT names no file";
    std::vector<std::u16string> files;
    for (const char* name : {"server.log", "Access.log", "batch.log", "cron.log", "Deploy.log"})
        files.push_back(Orvik::fromUtf8(WriteLog(name, 40)));
    Start(files);
    plat::MoveWindow(m_frame->GetHwnd(), 0, 0, 1000, 600, true);
    m_frame->ActivateViewAtLine(m_frame->Views()[2]->GetHwnd(), -1);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32891, 0);
    Pump(800);
    ASSERT_NE(m_frame->WindowListDialog(), nullptr);
    QWidget* frame = plat::WidgetOf(m_frame->GetHwnd());
    ASSERT_NE(frame, nullptr);
    const QImage shot = frame->screen()->grabWindow(0, 0, 0, 1000, 600).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
}

}  // namespace
}  // namespace vuna::test
