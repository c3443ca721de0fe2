#pragma once

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// A message as a loop takes it off the queue. hwnd is null for WM_QUIT.
struct Msg {
    Hwnd hwnd;
    MsgId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

}  // namespace plat
