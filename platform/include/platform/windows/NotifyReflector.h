#pragma once

#include "platform/core/MessageParams.h"

namespace plat {

// A parent that lets its controls answer their own notifications: WM_NOTIFY, WM_COMMAND from a
// control and WM_DRAWITEM of a control go back to the sending control as OCM_NOTIFY, OCM_COMMAND
// and OCM_DRAWITEM (same parameters).
class NotifyReflector {
public:
    // True with the control's answer when the message was reflected.
    static bool Reflect(MsgId msg, WParam wParam, LParam lParam, LResult& result);
};

}  // namespace plat
