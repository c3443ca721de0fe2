#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace plat {

// The record every WM_NOTIFY lParam points to, first in each notification's own record.
struct NotifyHeader {
    Hwnd hwndFrom;
    uintptr_t idFrom = 0;
    int32_t code = 0;
};

}  // namespace plat
