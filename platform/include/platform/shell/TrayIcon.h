#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// The balloon was clicked (the notification icon's own event code).
constexpr uint32_t NIN_BALLOONUSERCLICK = 0x0405;

// An icon in the desktop's notification area. Its events are posted to the owner as the callback
// message: low word of lParam the event (WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP,
// WM_MBUTTONUP, NIN_BALLOONUSERCLICK), high word the icon id, wParam the cursor position in screen
// coordinates. The owner shows its own menu on WM_RBUTTONUP.
class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // iconFile empty: the application's window icon. The icon stays registered while the desktop
    // has no notification area and appears once one starts; false only for a dead owner or a
    // second Add.
    bool Add(Hwnd owner, MsgId callbackMessage, uint32_t id, std::u16string_view tip,
             std::u16string_view iconFile = {});
    bool SetTip(std::u16string_view tip);
    // A short notice beside the icon; its click arrives as NIN_BALLOONUSERCLICK.
    bool ShowBalloon(std::u16string_view title, std::u16string_view text, uint32_t timeoutMs);
    // What the last ShowBalloon handed to the desktop and how many were shown; what tests read,
    // since no desktop tells whether a notice appeared.
    struct Balloon {
        std::u16string title;
        std::u16string text;
        uint32_t timeoutMs = 0;
        int32_t shown = 0;
    };
    const Balloon& LastBalloon() const;
    void Remove();
    bool IsAdded() const;
    // Whether the desktop shows notification icons at all.
    static bool IsAvailable();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace plat
