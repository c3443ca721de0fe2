#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "MainFrameSupport.h"
#include "app/ProcessState.h"
#include "dialogs/CNewFilterDialog.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dialog.h"

namespace vuna::test {
namespace {

// A picture for people: the "Content filter" dialog of Edit > Filter content... in screenshot
// mode (its example filter selected) over a view, saved as $VUNA_FILTERDIALOG_SCREENSHOT. Skipped
// unless the variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
using ContentFilterDialogScreenshotTest = MainFrameFixture;

TEST_F(ContentFilterDialogScreenshotTest, ScreenshotModeShowsTheExampleFilter) {
    const char* path = std::getenv("VUNA_FILTERDIALOG_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_FILTERDIALOG_SCREENSHOT names no file";
    ProcessState::SetScreenshotMode(true);
    Start({Orvik::fromUtf8(WriteLog("ServerLog.log", 40))});
    plat::MoveWindow(m_frame->GetHwnd(), 0, 0, 1100, 650, true);
    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    CIStoredContentFilter other = gallery.createFilter();
    other.setName(u"Only sessions");
    other.setFilePattern(u"*.log");
    other.createFilterSetting().getStartMatch().setExpression(u"session [0-9]+");
    Pump(300);
    QImage shot;
    CMainFrame::SetContentFilterDialogRunner([&](CNewFilterDialog& dialog, plat::Hwnd owner) -> intptr_t {
        if (!dialog.Create(owner)) return -1;
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        Pump(800);
        QWidget* frame = plat::WidgetOf(m_frame->GetHwnd());
        if (frame) shot = frame->screen()->grabWindow(0, 0, 0, 1100, 650).toImage();
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        plat::DestroyWindow(dialog.GetHwnd());
        return plat::IDCANCEL;
    });
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32825, 0);
    CMainFrame::SetContentFilterDialogRunner({});
    ProcessState::SetScreenshotMode(false);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
}

}  // namespace
}  // namespace vuna::test
