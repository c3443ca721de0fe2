#pragma once

#include "platform/controls/ReBar.h"

namespace vuna {

// The frame's rebar: its bands (the menu bar and the tool bar) are its children, so their
// commands, notifications and menu messages go on to the frame, which handles them.
class CReflectingRebar : public plat::ReBar {
public:
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;
};

}  // namespace vuna
