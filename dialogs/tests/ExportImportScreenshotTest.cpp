/*
 * Opens the import dialog over a small configuration written at test time, ticks two entries and
 * copies the dialog's area of the screen into an image file. The program configuration has to be
 * the root, with its remembered import path set, before the dialog is created. The dialog lives in
 * an inner scope, so it is gone before the root is reset and the file removed.
 */
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CExportImportDialog.h"
#include "dialogs/CImportExportList.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// A picture for people: the import dialog with expanded groups, an "identical" line and checked
// entries, saved as $VUNA_IMEX_SCREENSHOT. Skipped unless that variable names where to save, as
// under xvfb-run with QT_QPA_PLATFORM=xcb.
class ExportImportScreenshotTest : public plat::test::ActiveWindowTest {};

TEST_F(ExportImportScreenshotTest, ImportWithExpandedGroupsAndTicks) {
    const char* path = std::getenv("VUNA_IMEX_SCREENSHOT");
    // An empty variable counts as unset, so the test is skipped then as well.
    if (!path || !*path) GTEST_SKIP() << "VUNA_IMEX_SCREENSHOT names no file";
    AppearanceManager::GetInstance().Initialize(nullptr, 96);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vuna-imex-shot-" + std::to_string(::getpid()) + ".cfg");
    {
        // The block closes the stream, so the whole file is on disk before the dialog reads it.
        std::ofstream out(file, std::ios::binary);
        out << "<Root Type=\"6\"><DateTimePattern>[hh:mm:ss.lll]</DateTimePattern><Gallery Type=\"38\">"
               "<Filter Type=\"37\" Name=\"Errors only\"/><Filter Type=\"37\" Name=\"Without heartbeat\"/>"
               "<HighlightFilter Type=\"39\" Name=\"Levels\"/></Gallery>"
               "<AccountSetting Type=\"59\" Name=\"build server\"><Url>sftp://build/</Url></AccountSetting>"
               "</Root>";
    }
    CIAppConfig program(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
    config::SetAppConfigRoot(program.get());
    // Has the same name as one filter in the file and no settings, like that one, which gives the
    // picture its identical line.
    CIStoredContentFilter same = program.getGallery().createFilter();
    same.setName(u"Errors only");
    program.getRecentSettings().setRecentImportPath(Orvik::fromUtf8(file.string()).c_str());

    plat::SetWindowPos(Host(), {}, 0, 0, 1000, 700, plat::SWP_NOZORDER);
    {
        CExportImportDialog dialog(true);
        ASSERT_TRUE(dialog.Create(Host()));
        plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 720, 420, plat::SWP_NOZORDER);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
        CImportExportList& list = *dialog.List();
        for (const auto& item : list.Lines()) {
            // Two entries are wanted, so the loop goes on after a match, and each gets its own
            // selection and toggle.
            if (item->name != u"Without heartbeat" && item->name != u"build server") continue;
            list.ClearSelection(false);
            list.SelectLine(item->line, 0, false, false);
            list.ToggleCheck(item->line);
        }
        QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
        ASSERT_TRUE(widget);
        // Until the window is on the screen and its paint has run.
        while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
            // Qt's events bring the window to the screen, while Drain works through the platform
            // layer's own messages, so each pass runs both.
            QApplication::processEvents();
            plat::test::Drain();
        }
        QApplication::processEvents();
        plat::test::Drain();
        const QRect frame = widget->frameGeometry();
        // Window 0 stands for the whole screen, so the frame's screen position selects the part to
        // copy, title bar included.
        QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        ASSERT_FALSE(shot.isNull());
        const QImage image = shot.toImage();
        // An image with nothing but grey pixels would mean that the dialog's coloured parts were
        // not painted.
        EXPECT_FALSE(image.allGray());
        EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    }
    config::SetAppConfigRoot(nullptr);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace vuna
