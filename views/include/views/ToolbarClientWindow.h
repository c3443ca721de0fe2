#pragma once

#include <algorithm>
#include <string_view>

#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/UserToolbar.h"
#include "views/ViewMessages.h"

namespace vuna {

// A pane with a local tool bar over its client window of type T. T is a window with
// Create(parent, rect, text, style) and SetToolbar(UserToolbar*); the tool bar exists before the
// client is created, so that the client can fill it while it is made.
template <class T>
class ToolbarClientWindow : public plat::Window {
public:
    static constexpr uint32_t kChildStyle =
        plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;

    ToolbarClientWindow() : m_toolbar(UserToolbar::kBorderBottom, UserToolbar::kLayoutRow) {}

    UserToolbar& Toolbar() { return m_toolbar; }
    T& Client() { return m_client; }

    // The height of the tool bar: two gaps and an icon.
    static int32_t ToolbarHeight() {
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        return 2 * appearance.GetGap() + appearance.GetIconSizeValue();
    }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId != 0) {
            return false;
        }
        if (msg == plat::WM_CREATE) {
            const plat::Rect client = plat::GetClientRect(hwnd);
            m_toolbar.Create(hwnd, plat::Rect{0, 0, client.Width(), ToolbarHeight()});
            m_client.SetToolbar(&m_toolbar);
            m_client.Create(hwnd, plat::Rect{0, ToolbarHeight(), client.Width(), client.Height()}, {},
                            kChildStyle);
            result = 0;
            return true;
        }
        if (msg == plat::WM_SIZE) {
            LayoutChildren(plat::GetClientRect(hwnd));
            result = 0;
            return true;
        }
        if (msg == UpdateViewSettingsMessageId()) {
            LayoutChildren(plat::GetClientRect(hwnd));
            if (m_client.IsWindow()) {
                plat::SendMessage(m_client.GetHwnd(), msg, wParam, lParam);
            }
            if (m_toolbar.IsWindow()) {
                plat::SendMessage(m_toolbar.GetHwnd(), UserToolbar::UpdateMessage(), wParam, lParam);
            }
            result = 1;
            return true;
        }
        return false;
    }

private:
    void LayoutChildren(const plat::Rect& area) {
        const int32_t height = std::min(ToolbarHeight(), area.Height());
        if (m_toolbar.IsWindow()) {
            plat::MoveWindow(m_toolbar.GetHwnd(), 0, 0, area.Width(), height, true);
        }
        if (m_client.IsWindow()) {
            plat::MoveWindow(m_client.GetHwnd(), 0, height, area.Width(), std::max(area.Height() - height, 0),
                             true);
        }
    }

    UserToolbar m_toolbar;
    T m_client;
};

}  // namespace vuna
