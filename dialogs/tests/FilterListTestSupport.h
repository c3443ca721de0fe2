#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/QtBridge.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/TitleTip.h"
#include "toolkit/ToolbarItem.h"

namespace vuna::test {

inline void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

inline void TypeText(QWidget* target, std::u16string_view text) {
    for (const char16_t c : text) {
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        PressKey(target, Qt::Key(upper), Qt::NoModifier, QString(QChar(c)));
    }
}

template <class W>
W* WidgetIn(plat::Hwnd hwnd) {
    QWidget* outer = plat::WidgetOf(hwnd);
    if (!outer) return nullptr;
    if (auto* self = qobject_cast<W*>(outer)) return self;
    return outer->findChild<W*>();
}

inline bool IsUid(const std::u16string& uid) {
    if (uid.size() != 32) return false;
    for (const char16_t c : uid)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

// A fresh configuration root, appearance manager and title tip for every test.
class FilterListFixture : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        AppearanceManager::Shutdown();
        ActiveWindowTest::SetUp();
        m_config = CIAppConfig(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
        config::SetAppConfigRoot(m_config.get());
        CreateTitleTip(Host());
    }
    void TearDown() override {
        DestroyTitleTip();
        plat::ResetKeyState();
        ActiveWindowTest::TearDown();
        config::SetAppConfigRoot(nullptr);
        m_config = CIAppConfig();
        AppearanceManager::Shutdown();
    }
    CIGallery Gallery() const { return m_config.getGallery(); }
    CIRecentSettings Recent() const { return m_config.getRecentSettings(); }
    void SetRemoteId(const char16_t* id) {
        CISharedConfig shared(m_config.get()->GetSharedConfig(), false);
        shared.setRemoteId(id);
    }
    static bool TipShown() { return GetTitleTip() && plat::IsWindowVisible(GetTitleTip()->GetHwnd()); }
    static bool Enabled(UserToolbar& bar, uint32_t command) {
        const ToolbarItem* item = bar.FindItem(int32_t(command));
        return item && !(item->state & eToolbarState_Disabled);
    }

    CIAppConfig m_config;
};

}  // namespace vuna::test
