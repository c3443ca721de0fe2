/*
 * Drives the preferences dialog into a fixed state and copies it from the screen. The test fills a
 * configuration, opens the dialog over a host whose answers are empty, expands pages by their
 * index and sends the list the event that asks for an editor. Opening the editor, its popup and
 * the painting take effect over several event rounds, so each stage is polled by PumpUntil before
 * the next one relies on it. The windows and the host live in an inner scope that ends before the
 * configuration root is withdrawn.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPoint>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSettingsDialog.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListHost.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// Stands in for the program behind the list: requests are ignored, queries return empty values,
// and the two calls that report success return false. Nothing outside the dialog is touched while
// the picture is made.
class NoHost : public SettingsListHost {
public:
    void BroadcastTimePatternTest(const char16_t*) override {}
    void UpdateAllViews(uint32_t, bool) override {}
    std::vector<plat::Hwnd> ViewListWindows() override { return {}; }
    std::vector<std::u16string> GetMacroNames(bool) override { return {}; }
    std::vector<std::u16string> FormatterNames() override { return {}; }
    bool IsPortable() override { return false; }
    void RegisterFileTypes(std::u16string_view, bool) override {}
    void UpdateOpenWithLists(std::u16string_view, std::u16string_view) override {}
    void SetNetworkDrives(std::u16string_view) override {}
    void SetTempFolder(std::u16string_view) override {}
    void SetFilterSourceLimit(int64_t) override {}
    void ApplyColorScheme(CIVunaColoring, bool) override {}
    bool RegisterConfigClient(std::u16string_view, int32_t&, std::u16string&, std::string&) override {
        return false;
    }
    bool UnregisterConfigClient(std::u16string_view, std::string&) override { return false; }
    std::u16string SharedCodeFilePath() override { return {}; }
    void ShowFileInExplorer(std::u16string_view) override {}
};

// The in-place drop-down of the list: the child that holds the choices.
plat::Hwnd ComboOf(const CSettingsList& list) {
    // Walks the direct children in sibling order and takes the first that is visible and reports
    // at least one choice. A hidden child, or one that answers 0, is passed over. While there is
    // no such child the result is an empty handle, which lets the caller poll for it.
    for (plat::Hwnd child = plat::GetWindow(list.GetHwnd(), plat::GW_CHILD); child;
         child = plat::GetWindow(child, plat::GW_HWNDNEXT))
        if (plat::IsWindowVisible(child) && plat::SendMessage(child, plat::CB_GETCOUNT) > 0) return child;
    return {};
}

// Runs Qt and the layer until done() holds; false when it never did within the bound.
template <class F>
bool PumpUntil(F done) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns at once without
    // running events. The limit of 10000 ms is looked at between rounds, so a slow round can
    // overrun it.
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        QApplication::processEvents();
        plat::test::Drain();
    }
    return true;
}

// A picture for people: the list in the preferences dialog with the pages "Proxy settings",
// "Colors" and "Stored account settings" open, an account without Url (grey prompts) and the
// drop-down editor of the proxy type open, saved as $VUNA_SETTINGSLIST_SCREENSHOT. Skipped unless
// that variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST(SettingsListScreenshotTest, ListWithSwatchesPromptsAndOpenDropDown) {
    const char* path = std::getenv("VUNA_SETTINGSLIST_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_SETTINGSLIST_SCREENSHOT names no file";
    AppearanceManager::GetInstance().Initialize(nullptr, 0);
    CIAppConfig root(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
    config::SetAppConfigRoot(root.get());
    CIAccountSettings(root.get()->AddNewAccountSetting(), false).setName(u"build server");
    {
        // The host is declared before the dialog that keeps its address, so it is destroyed after
        // it. The scope closes before the root pointer is reset below, so the dialog's destructor
        // still finds a configuration.
        NoHost host;
        plat::Window main;
        ASSERT_TRUE(main.Create(plat::Hwnd(), {0, 0, 1000, 880}, u"main",
                                plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE));
        CSettingsDialog dialog(root, nullptr, {main.GetHwnd(), &host, nullptr});
        ASSERT_TRUE(dialog.Create(main.GetHwnd()));
        plat::MoveWindow(dialog.GetHwnd(), 0, 0, 700, 860, true);
        plat::test::ShowActive(dialog.GetHwnd());
        CSettingsList& list = *dialog.List();
        // The pages are picked by position: 8 is the proxy page, 9 the colours and 11 the
        // accounts. A page inserted before them shifts these numbers. Setting the flag alone shows
        // nothing until RebuildLines makes the lines anew.
        for (const size_t page : {8u, 9u, 11u}) list.items[page]->expanded = true;
        list.items[11]->children[0]->expanded = true;
        list.RebuildLines(false, false);
        // Has to follow RebuildLines, because a row's line is its place among the shown lines and
        // changes when pages open.
        list.SetTopLine(list.items[8]->line, -1);
        int64_t type = -1;
        for (size_t k = 0; k < list.lines.size(); ++k)
            if (list.lines[k]->id == eSetting_ProxyType) type = int64_t(k);
        // Asks for the editor with the event itself instead of a simulated click, so no mouse
        // position has to be worked out. Column 1 is the one with the values.
        TreeListEvent request(TreeListEventKind::EditRequest);
        request.line = type;
        request.column = 1;
        list.DispatchEvent(request);
        plat::Hwnd combo;
        // The assignment inside the condition is meant: each round searches again, and the last
        // handle found stays in combo for the steps below.
        ASSERT_TRUE(PumpUntil([&] { return bool(combo = ComboOf(list)); }));
        plat::SendMessage(combo, plat::CB_SHOWDROPDOWN, 1, 0);
        // The control's own state and Qt's popup are both asked, since the state alone does not
        // show that the popup window is already visible.
        ASSERT_TRUE(PumpUntil([&] {
            QWidget* popup = QApplication::activePopupWidget();
            return plat::SendMessage(combo, plat::CB_GETDROPPEDSTATE) != 0 && popup && popup->isVisible();
        }));
        QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
        ASSERT_NE(widget, nullptr);
        // Taken once the drop button of the editor is on the screen: something not white at its
        // right end.
        QWidget* comboWidget = plat::WidgetOf(combo);
        ASSERT_NE(comboWidget, nullptr);
        // Turns a point 8 pixels from the right edge, at half height, into dialog coordinates. A
        // 120 by 20 editor at (300, 200) in the dialog gives (412, 210).
        const QPoint button =
            comboWidget->mapToGlobal(QPoint(comboWidget->width() - 8, comboWidget->height() / 2)) -
            widget->mapToGlobal(QPoint(0, 0));
        QImage shot;
        // Takes a new picture each round and keeps the last one for saving. valid() comes before
        // pixelColor(), which must not be asked for a point outside the image.
        ASSERT_TRUE(PumpUntil([&] {
            shot = widget->screen()
                       ->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height())
                       .toImage();
            return !shot.isNull() && shot.valid(button) && shot.pixelColor(button) != QColor(Qt::white);
        }));
        EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
        // Closes from the inside out: the popup, then the dialog through its Cancel command, then
        // the main window that owns it.
        plat::SendMessage(combo, plat::CB_SHOWDROPDOWN, 0, 0);
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        plat::DestroyWindow(main.GetHwnd());
    }
    config::SetAppConfigRoot(nullptr);
}

}  // namespace
}  // namespace vuna
