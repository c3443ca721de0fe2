#pragma once

#include <string>
#include <vector>

#include "platform/windows/Window.h"

namespace plat {

// A multi-pane status bar, driven by the SB_* messages: SB_SETPARTS (count, int32_t right edges,
// -1 for "to the end"), SB_SETTEXT (pane | SBT_* type, zero-terminated char16_t text),
// SB_GETTEXT (pane, buffer; MakeLParam(length, type)), SB_GETTEXTLENGTH, SB_GETPARTS, SB_GETRECT,
// SB_SIMPLE. A text change redraws only the pane it changed.
class StatusBar : public Window {
public:
    // A child along the bottom of parent, as tall as its font needs.
    Hwnd Create(Hwnd parent, int32_t id, uint32_t style = 0);

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override;

    static int32_t DefaultHeight();

private:
    struct Pane {
        int32_t right = -1;
        std::u16string text;
        uint32_t type = 0;
    };

    Rect PaneRect(size_t index) const;
    void Paint();

    std::vector<Pane> m_panes{Pane{}};
    bool m_simple = false;
    int32_t m_minHeight = 0;
};

}  // namespace plat
