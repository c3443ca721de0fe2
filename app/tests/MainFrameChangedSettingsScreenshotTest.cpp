/*
 * Drives a real frame through two shared menu updates and grabs the window with the second popup
 * open, so that the picture shows a rebuild and not a first build. The popup's title is asserted
 * before the grab; how it looks is left to whoever opens the image.
 */
#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "MainFrameSupport.h"
#include "platform/QtBridge.h"
#include "platform/controls/MenuBar.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"

namespace vuna::test {
namespace {

// A picture for people: the shared popup before "&Help" open after a changed shared menu was
// applied, saved as $VUNA_SHARED_MENU_SCREENSHOT. Skipped unless that variable names the file,
// as under xvfb-run with QT_QPA_PLATFORM=xcb.
using MainFrameChangedSettingsScreenshotTest = MainFrameFixture;

TEST_F(MainFrameChangedSettingsScreenshotTest, RebuiltSharedMenuOpen) {
    const char* path = std::getenv("VUNA_SHARED_MENU_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_SHARED_MENU_SCREENSHOT names no file";
    const plat::MsgId update = plat::RegisterWindowMessage(u"UpdateAllViews");
    SetSharedMacroMenu(u"Old tools", {u"Old entry"});
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 900, 500, true);
    ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("shown.log", 40))), nullptr);
    // Applies "Old tools" first, so that the next update has a popup to replace.
    plat::SendMessage(m_frame->GetHwnd(), update, CMainFrame::kChangedSharedMenu, 1);
    SetSharedMacroMenu(u"Team tools", {u"Daily report", u"R&D summary", u"Clean up"});
    // The configuration has to be changed before this message, because an lParam of 1 applies the
    // update at once instead of deferring it.
    plat::SendMessage(m_frame->GetHwnd(), update, CMainFrame::kChangedSharedMenu, 1);
    m_frame->OnIdle();
    Pump(400);

    plat::MenuBar& bar = m_frame->MenuBar();
    // The new popup must stand at position 9, since the grab below opens the menu by that same
    // index.
    ASSERT_EQ(plat::GetMenuString(bar.GetMenu(), 9, plat::MF_BYPOSITION), u"Team tools");
    const QImage shot = GrabWithMenuOpen(m_frame->GetHwnd(), bar, 9, 1);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
}

}  // namespace
}  // namespace vuna::test
