// Pictures for people: "Optimize find speed" with values in its list and "Process settings" with
// three counters, one of them coloured, each saved where $VUNA_PERFTEST_SCREENSHOT and
// $VUNA_PROCESS_SCREENSHOT say. Skipped unless they name files, as under xvfb-run with
// QT_QPA_PLATFORM=xcb.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CPerfTestDlg.h"
#include "dialogs/CProcessDialog.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// Waits the full time instead of stopping at a condition, taking turns between Qt's events and the
// layer's own queue. Both must run: work posted in one can lead to work in the other, and a single
// round could end before the window is painted. With 400 the loop keeps going until at least 400
// ms have passed.
void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents();
        plat::test::Drain();
    }
}

// Copies the dialog's rectangle from the screen, window frame included, so the dialog must be
// shown and painted first. The result is false when the handle has no widget, when the grab is
// empty or without colour, and when the file can't be written.
bool Save(plat::Hwnd dialog, const char* path) {
    QWidget* widget = plat::WidgetOf(dialog);
    if (!widget) return false;
    const QRect frame = widget->frameGeometry();
    const QImage image =
        widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    // allGray() is true when each pixel has equal red, green and blue, so a blank white or black
    // grab counts as a failure. One coloured pixel is enough to pass.
    return !image.isNull() && !image.allGray() && image.save(QString::fromUtf8(path));
}

class SettingsDialogsScreenshotTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        // The configuration root is handed over as a raw pointer, so the member root has to keep
        // the object alive until TearDown sets the pointer back to null.
        config::SetAppConfigRoot(root.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        plat::SetWindowPos(Host(), {}, 0, 0, 1100, 800, plat::SWP_NOZORDER);
    }
    void TearDown() override {
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    CIAppConfig root;
};

TEST_F(SettingsDialogsScreenshotTest, FindSpeedListWithValues) {
    const char* path = std::getenv("VUNA_PERFTEST_SCREENSHOT");
    // An empty variable counts as unset. The check comes before any dialog is built, so a skipped
    // run leaves nothing to destroy.
    if (!path || !*path) GTEST_SKIP() << "VUNA_PERFTEST_SCREENSHOT names no file";
    CPerfTestDlg dialog;
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 820, 420, plat::SWP_NOZORDER);
    CPerfTestList* list = dialog.List();
    ASSERT_NE(list, nullptr);
    const PerfTestRow values[] = {
        {1, {3, 4, 6, 2}, {3, 5, 6, 1}, 37, 2310.5, 2250.25},
        {2, {4, 3, 7, 2}, {4, 3, 8, 2}, 12, 1840.0, 1799.3},
        {3, {2, 6, 5, 3}, {3, 6, 5, 3}, 5, 402.75, 396.1},
        {4, {4, 10, 5, 4}, {2, 2, 2, 1}, 1, 0, 0},
        {5, {4, 10, 5, 4}, {4, 10, 5, 4}, 0, 0, 0},
    };
    // The rows are written straight into the list, without running a measurement, so the numbers
    // in the picture are fixed. The bound 5 must match the number of entries in values.
    for (size_t i = 0; i < 5; ++i) list->rows[i] = values[i];
    list->InvalidateAll();
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    Pump(400);
    EXPECT_TRUE(Save(dialog.GetHwnd(), path));
    plat::DestroyWindow(dialog.GetHwnd());
}

TEST_F(SettingsDialogsScreenshotTest, ProcessListWithThreeCounters) {
    const char* path = std::getenv("VUNA_PROCESS_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_PROCESS_SCREENSHOT names no file";
    CIRecentFileSetting entry(root.getRecentSettings().get()->AddNewRecentFileSetting(), false);
    entry.setType(6);
    // This wrapper works on the settings object inside entry, so what is set here and in the loop
    // below is in place when the dialog is built from entry.
    CIProcessSetting settings(entry.get()->GetProcessSetting(), false);
    settings.setName(u"sshd");
    settings.setInterval(500);
    struct Value {
        const char16_t* path;
        const char16_t* name;
        bool enabled;
        int32_t color;
    };
    // The rows differ on purpose: one enabled with a colour other than white, one enabled in
    // white, and one disabled with an empty display name.
    const Value values[] = {
        {u"\\Process(sshd)\\% Processor Time", u"CPU", true, 0x000000FF},
        {u"\\Process(sshd)\\Working Set", u"Memory", true, 0xFFFFFF},
        {u"\\Process(sshd)\\Thread Count", u"", false, 0xFFFFFF},
    };
    for (const Value& v : values) {
        CIProcessValue value(settings.get()->AddNewProcessValue(), false);
        value.setCounterPath(v.path);
        value.setDisplayName(v.name);
        value.setEnabled(v.enabled);
        value.setViewEnabled(v.enabled);
        value.setLineColor(v.color);
    }
    CProcessDialog dialog(entry);
    // Set before Create, so that the dialog knows its main window from the start.
    dialog.mainWindow = Host();
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 1000, 520, plat::SWP_NOZORDER);
    // Narrower paths, so that the colour column shows.
    dialog.List()->SetColumnWidth(0, 240);
    dialog.List()->SetColumnWidth(1, 120);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    Pump(400);
    EXPECT_TRUE(Save(dialog.GetHwnd(), path));
    plat::DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace vuna
