#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "MainFrameSupport.h"
#include "dialogs/CCredentialsDialog.h"
#include "dialogs/CUrlDialog.h"
#include "platform/core/Codes.h"
#include "platform/QtBridge.h"
#include "platform/windows/Dialog.h"
#include "views/CFileView.h"

namespace vuna::test {
namespace {

// Pictures for people: the URL dialog over the main window with a typed address, login and update
// time, saved as $VUNA_URLDIALOG_SCREENSHOT, and the credentials dialog beside it, saved with
// "-credentials" before the extension. Skipped unless the variable names where to save, as under
// xvfb-run with QT_QPA_PLATFORM=xcb.
using RemoteDialogsScreenshotTest = MainFrameFixture;

TEST_F(RemoteDialogsScreenshotTest, UrlAndCredentialsDialogsOverTheFrame) {
    const char* path = std::getenv("VUNA_URLDIALOG_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_URLDIALOG_SCREENSHOT names no file";
    Start({Orvik::fromUtf8(WriteLog("server.log", 40))});
    plat::MoveWindow(m_frame->GetHwnd(), 0, 0, 1000, 600, true);
    Pump(300);
    // The screen under the frame, with the dialog over it.
    const auto grab = [this] {
        QWidget* frame = plat::WidgetOf(m_frame->GetHwnd());
        return frame ? frame->screen()->grabWindow(0, 0, 0, 1000, 600).toImage() : QImage();
    };
    std::string credentials = path;
    const size_t dot = credentials.rfind('.');
    credentials.insert(dot == std::string::npos ? credentials.size() : dot, "-credentials");

    CUrlDialog url{CIRecentFileSetting()};
    url.mainWindow = m_frame->GetHwnd();
    ASSERT_TRUE(url.Create(m_frame->GetHwnd()));
    plat::SetDlgItemText(url.GetHwnd(), CUrlDialog::kUrlId,
                         u"sftp://logs.example.org/var/log/app/server.log");
    plat::SetDlgItemText(url.GetHwnd(), CUrlDialog::kUserId, u"anna");
    plat::SetDlgItemText(url.GetHwnd(), CUrlDialog::kPasswordId, u"geheim");
    plat::SetDlgItemText(url.GetHwnd(), CUrlDialog::kIntervalId, u"1000");
    plat::CheckDlgButton(url.GetHwnd(), CUrlDialog::kAutoUpdateId, 1);
    plat::ShowWindow(url.GetHwnd(), plat::SW_SHOW);
    Pump(600);
    QImage shot = grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
    plat::SendMessage(url.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);

    CCredentialsDialog login;
    login.address = u"sftp://logs.example.org/";
    login.mainWindow = m_frame->GetHwnd();
    ASSERT_TRUE(login.Create(m_frame->GetHwnd()));
    plat::SetDlgItemText(login.GetHwnd(), CCredentialsDialog::kUserId, u"anna");
    plat::SetDlgItemText(login.GetHwnd(), CCredentialsDialog::kPasswordId, u"geheim");
    plat::ShowWindow(login.GetHwnd(), plat::SW_SHOW);
    Pump(600);
    shot = grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(credentials)));
    plat::SendMessage(login.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
}

}  // namespace
}  // namespace vuna::test
