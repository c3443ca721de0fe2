#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// A hook in front of a window's own message handling, for code that changes what an existing
// control does (a combo box's edit, a list that must see its keys) without being its class.
// Hooks added later run first; each passes a message on with DefSubclassProc.
using SubclassProc = LResult (*)(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, uintptr_t id,
                                 uintptr_t refData);

// Setting the same proc and id again replaces refData. Hooks end with the window.
bool SetWindowSubclass(Hwnd hwnd, SubclassProc proc, uintptr_t id, uintptr_t refData);
bool RemoveWindowSubclass(Hwnd hwnd, SubclassProc proc, uintptr_t id);
// Inside a hook: the next hook, or at the end the window's own handling.
LResult DefSubclassProc(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam);

class WindowSubclass {
public:
    // The window manager's delivery: false when the window has no hooks.
    static bool Dispatch(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result);
};

}  // namespace plat
