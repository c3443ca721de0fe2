#pragma once

#include <cstdint>

#include "platform/core/NotifyHeader.h"
#include "platform/windows/Window.h"

namespace vuna {

// What the open dialog's folder and source lists tell the dialog: WM_NOTIFY, wParam the list's
// control id, header code 0.
struct ListNotification {
    // The current folder or source changed.
    static constexpr int32_t kCurrentChanged = 1;
    // F5: the dialog reads its folder again.
    static constexpr int32_t kRefresh = 2;

    plat::NotifyHeader header;
    // Valid during the call only.
    const char16_t* text = nullptr;
    int64_t value = 0;
    int32_t value1 = -1;
    int32_t value2 = -1;
    uint8_t activate = 0;
    int32_t request = 0;
};

// Sends the record from list to its parent, filling the header.
void SendListNotification(plat::Hwnd list, ListNotification& record);

}  // namespace vuna
