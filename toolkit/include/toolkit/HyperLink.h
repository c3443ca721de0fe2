#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/ColorRef.h"
#include "platform/windows/Window.h"

namespace vuna {

// A text that is a link: drawn underlined in the link colour (the visited colour once clicked),
// with the hand pointer. A click opens the window text, or with the notify style sends WM_NOTIFY
// NM_CLICK to the parent instead.
class HyperLink : public plat::Window {
public:
    static constexpr uint32_t kNotifyButton = 0x0001;

    // Opens a target; the user's default program unless a test replaces it.
    using Opener = std::function<bool(std::u16string_view target)>;
    static void SetOpener(Opener opener);

    void SetExtendedLinkStyle(uint32_t style) { m_style = style; }
    void SetLinkColors(plat::ColorRef link, plat::ColorRef visited);
    bool IsVisited() const { return m_visited; }
    // What a click does, as a click of the user.
    void Click();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void Paint();

    uint32_t m_style = 0;
    plat::ColorRef m_link = 0xFF0000;          // blue, as COLORREF 0x00BBGGRR
    plat::ColorRef m_visitedColor = 0x800080;  // purple
    bool m_visited = false;
};

}  // namespace vuna
