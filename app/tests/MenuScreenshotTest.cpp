#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "MainFrameSupport.h"
#include "engine/VirtualLineFile.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "platform/QtBridge.h"
#include "platform/controls/MenuBar.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/SysColor.h"
#include "platform/windows/Menu.h"
#include "toolkit/AppearanceManager.h"

namespace vuna::test {
namespace {

// A picture for people: the frame with a find-in-files progress in status pane 4, a coloured
// progress in pane 3 and its "&View" menu open, in the light and the dark colour set, saved as
// $VUNA_MENU_SCREENSHOT-light.png and -dark.png. Skipped unless that variable names where to save,
// as under xvfb-run with QT_QPA_PLATFORM=xcb.
class MenuScreenshotTest : public MainFrameFixture, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        MainFrameFixture::TearDown();
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        appearance.SetDarkMode(false);
        appearance.ResetThemeColorsForTest(plat::GetSysColor);
    }
};

TEST_P(MenuScreenshotTest, OpenViewMenuOverStatusProgress) {
    const char* prefix = std::getenv("VUNA_MENU_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_MENU_SCREENSHOT names no file";
    const bool dark = GetParam();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.SetDarkMode(dark);
    appearance.ResetThemeColorsForTest(plat::GetSysColor);
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 1000, 560, true);
    ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("shown.log", 60))), nullptr);
    m_frame->OnIdle();
    Pump(400);
    m_frame->SetFindInFilesPercent(40);
    m_frame->OnFindInFilesProgress();
    m_frame->SetStatusPaneText(3, u"P:65: 65% |C:W");
    Pump(200);

    plat::MenuBar& bar = m_frame->MenuBar();
    int32_t view = -1;
    for (int32_t i = 0; i < plat::GetMenuItemCount(bar.GetMenu()); ++i)
        if (plat::GetMenuString(bar.GetMenu(), uint32_t(i), plat::MF_BYPOSITION) == u"&View") view = i;
    ASSERT_GE(view, 0);

    // The popup is a window of its own: its picture goes over the frame's while it is open.
    const QImage shot = GrabWithMenuOpen(m_frame->GetHwnd(), bar, view, 3);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(prefix) + (dark ? "-dark.png" : "-light.png"))));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, MenuScreenshotTest, ::testing::Bool());

// A picture for people: the "&Edit" and "&View" menus over a view with a selection, saved as
// $VUNA_MENU_SCREENSHOT-edit.png and -view.png. What applies shows enabled; what is not built is grey.
using CommandStatesScreenshotTest = MainFrameFixture;

TEST_F(CommandStatesScreenshotTest, EditAndViewMenusOverAViewWithASelection) {
    const char* prefix = std::getenv("VUNA_MENU_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_MENU_SCREENSHOT names no file";
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 1000, 780, true);
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("shown.log", 60)));
    ASSERT_NE(view, nullptr);
    Pump(300);
    VirtualLineFile* file = view->GetLogView()->GetLineFile();
    ASSERT_NE(file, nullptr);
    file->SetTemporarySelection(3, 8, true, false);
    file->CommitTemporarySelection();
    m_frame->OnIdle();
    Pump(300);

    plat::MenuBar& bar = m_frame->MenuBar();
    for (const auto& [caption, name] : {std::pair{u"&Edit", "-edit.png"}, std::pair{u"&View", "-view.png"}}) {
        int32_t item = -1;
        for (int32_t i = 0; i < plat::GetMenuItemCount(bar.GetMenu()); ++i)
            if (plat::GetMenuString(bar.GetMenu(), uint32_t(i), plat::MF_BYPOSITION) == caption) item = i;
        ASSERT_GE(item, 0);
        const QImage shot = GrabWithMenuOpen(m_frame->GetHwnd(), bar, item, 0);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString(std::string(prefix) + name)));
    }
}

}  // namespace
}  // namespace vuna::test
