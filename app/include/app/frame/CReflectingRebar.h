#pragma once

#include "platform/controls/ReBar.h"
#include "platform/drawing/DeviceContext.h"

namespace vuna {

// The frame's rebar. Control messages of its children (commands, notifications, owner drawing,
// scrolling, control colours) go back to the control that sent them as the message + 8192, the
// control's answer being the result. The bands' own windows were made for the frame: what they
// send goes on to the frame, as do menu messages and commands without a sending control; a
// notification whose sender is no window goes nowhere. The background is the theme's bar colour
// with a separator line at the right of every band but the last.
class CReflectingRebar : public plat::ReBar {
public:
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The control a message names as its sender; null for none.
    static plat::Hwnd Sender(plat::Hwnd rebar, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam);
    void PaintBackground(plat::DeviceContext& dc);

private:
    bool IsBandWindow(plat::Hwnd window);
};

}  // namespace vuna
