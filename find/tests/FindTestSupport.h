/*
 * Gives the find window tests simulated typing, widget lookup and a fixture with its own
 * configuration. SetUp builds the configuration root and the title tip around the host window, and
 * TearDown takes them down in roughly the reverse order. The builders make find settings through
 * the same configuration factory, so they need no window.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/QtBridge.h"
#include "platform/windows/Input.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna::test {

// Keys as a user types them: Qt events to the widget, which the layer turns into messages.
inline void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    // sendEvent delivers at once, so the effects of the key are in place when PressKey returns.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

inline void TypeText(QWidget* target, std::u16string_view text) {
    for (const char16_t c : text) {
        // Qt numbers letter keys by their capital, so "a" (97) is sent as key 65. The text of the
        // event keeps the case that was typed.
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        PressKey(target, Qt::Key(upper), Qt::NoModifier, QString(QChar(c)));
    }
}

template <class W>
W* WidgetIn(plat::Hwnd hwnd) {
    QWidget* outer = plat::WidgetOf(hwnd);
    if (!outer) return nullptr;
    // The widget itself is tried before its descendants; the result is null if neither fits.
    if (auto* self = qobject_cast<W*>(outer)) return self;
    return outer->findChild<W*>();
}

// A fresh configuration root, appearance manager and title tip for every test.
class FindWindowTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        AppearanceManager::Shutdown();
        ActiveWindowTest::SetUp();
        m_config = CIAppConfig(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
        config::SetAppConfigRoot(m_config.get());
        CreateTitleTip(Host());
    }
    void TearDown() override {
        // The tip goes while its host window still exists. Below, the global root is cleared
        // before m_config lets go of the object it points to.
        DestroyTitleTip();
        plat::ResetKeyState();
        ActiveWindowTest::TearDown();
        config::SetAppConfigRoot(nullptr);
        m_config = CIAppConfig();
        AppearanceManager::Shutdown();
    }
    CIAppConfig& Config() { return m_config; }
    CIRecentSettings Recent() const { return m_config.getRecentSettings(); }

    static bool TipShown() { return GetTitleTip() && plat::IsWindowVisible(GetTitleTip()->GetHwnd()); }

    // A multi-find whose expressions are the texts, all of type 0 unless types say otherwise.
    static CIMultiFindSetting MakeMultiFind(std::initializer_list<const char16_t*> texts,
                                            std::vector<int32_t> types = {}) {
        CIMultiFindSetting multi(GetConfigFactory()->CreateConfigObject(::MultiFindSetting::kTypeId), false);
        size_t i = 0;
        for (const char16_t* text : texts) {
            CIFindSetting entry(multi.get()->AddNewFindSetting(), false);
            entry.setExpression(text);
            // The types list may be shorter than the texts; entries past its end keep their
            // default type.
            if (i < types.size()) entry.setType(types[i]);
            ++i;
        }
        return multi;
    }
    static std::vector<std::u16string> Expressions(const CIMultiFindSetting& multi) {
        std::vector<std::u16string> out;
        // A wrapper without an object gives an empty list.
        for (uint64_t i = 0; multi.get() && i < multi.getFindSettingCount(); ++i) {
            out.emplace_back(multi.getFindSettingAt(i).getExpression());
        }
        return out;
    }

private:
    CIAppConfig m_config;
};

}  // namespace vuna::test
