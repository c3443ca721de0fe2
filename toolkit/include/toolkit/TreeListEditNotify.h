#pragma once

#include <cstdint>

#include "platform/controls/DateTimePickerControl.h"
#include "platform/core/NotifyHeader.h"

namespace vuna {

// What an in-place editor sends its parent with WM_NOTIFY when it ends (code kEditEnd) and what
// the edit sends for Up and Down when it does not end on them (code kEditArrow). It lives on the
// sender's stack for the time of the send.
struct TreeListEditNotify {
    static constexpr int32_t kEditEnd = -1505;
    static constexpr int32_t kEditArrow = -1511;

    plat::NotifyHeader header;
    // The cell given when the editor was made; 32 bits, so edited lines lie below 2^31.
    int32_t line = -1;
    int32_t column = -1;
    // 13 Enter, 9 Tab, 27 Escape; the edit also VK_UP and VK_DOWN; 0 for any other loss of focus.
    uint16_t endKey = 0;
    // Valid during the send. The date picker: "1" with a date, "0" without.
    const char16_t* text = nullptr;
    // A drop-down list's selected entry; -1 otherwise.
    int32_t listIndex = -1;
    int32_t reserved = 0;
    // The date picker's value; null for the other editors.
    const plat::SystemTime* date = nullptr;
};

// Sends the record to the editor's parent: header from the editor and the code. False when the
// parent is no window.
bool SendEditNotify(plat::Hwnd editor, int32_t code, TreeListEditNotify& record);

}  // namespace vuna
