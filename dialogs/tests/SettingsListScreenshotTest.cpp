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
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListHost.h"
#include "platform/QtBridge.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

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

class ComboList : public CSettingsList {
public:
    plat::Hwnd Combo() const { return m_combo.IsWindow() ? m_combo.GetHwnd() : plat::Hwnd(); }
};

// Runs Qt and the layer until done() holds; false when it never did within the bound.
template <class F>
bool PumpUntil(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        QApplication::processEvents();
        plat::test::Drain();
    }
    return true;
}

// A picture for people: the list in a plain dialog window with the pages "Proxy settings",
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
        NoHost host;
        plat::Window dialog;
        ASSERT_TRUE(dialog.Create(plat::Hwnd(), {0, 0, 700, 860}, u"Preferences",
                                  plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE));
        ComboList list;
        ASSERT_TRUE(list.Create(dialog.GetHwnd(), {0, 0, 700, 860}));
        list.Initialize(root, nullptr, &host);
        for (const size_t page : {8u, 9u, 11u}) list.items[page]->expanded = true;
        list.items[11]->children[0]->expanded = true;
        list.RebuildLines(false, false);
        list.SetTopLine(list.items[8]->line, -1);
        plat::test::ShowActive(dialog.GetHwnd());
        int64_t type = -1;
        for (size_t k = 0; k < list.lines.size(); ++k)
            if (list.lines[k]->id == eSetting_ProxyType) type = int64_t(k);
        TreeListEvent request(TreeListEventKind::EditRequest);
        request.line = type;
        request.column = 1;
        list.DispatchEvent(request);
        ASSERT_TRUE(list.Combo());
        ASSERT_TRUE(PumpUntil([&] { return plat::IsWindowVisible(list.Combo()); }));
        plat::SendMessage(list.Combo(), plat::CB_SHOWDROPDOWN, 1, 0);
        ASSERT_TRUE(PumpUntil([&] {
            QWidget* popup = QApplication::activePopupWidget();
            return plat::SendMessage(list.Combo(), plat::CB_GETDROPPEDSTATE) != 0 && popup &&
                   popup->isVisible();
        }));
        QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
        ASSERT_NE(widget, nullptr);
        // Taken once the drop button of the editor is on the screen: something not white at its
        // right end.
        QWidget* combo = plat::WidgetOf(list.Combo());
        ASSERT_NE(combo, nullptr);
        const QPoint button = combo->mapToGlobal(QPoint(combo->width() - 8, combo->height() / 2)) -
                              widget->mapToGlobal(QPoint(0, 0));
        QImage shot;
        ASSERT_TRUE(PumpUntil([&] {
            shot = widget->screen()->grabWindow(0, widget->x(), widget->y(), 700, 860).toImage();
            return !shot.isNull() && shot.valid(button) && shot.pixelColor(button) != QColor(Qt::white);
        }));
        EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
        plat::SendMessage(list.Combo(), plat::CB_SHOWDROPDOWN, 0, 0);
        plat::DestroyWindow(list.GetHwnd());
        plat::DestroyWindow(dialog.GetHwnd());
    }
    config::SetAppConfigRoot(nullptr);
}

}  // namespace
}  // namespace vuna
