#pragma once

#include <cstdint>

#include "platform/core/MessageParams.h"
#include "platform/core/Msg.h"

namespace plat {

// The modal loop that offers a message to the hooks (the hook's code).
constexpr int32_t MSGF_DIALOGBOX = 0;
constexpr int32_t MSGF_MESSAGEBOX = 1;
constexpr int32_t MSGF_MENU = 2;

// A hook of the user-interface thread's modal loops (a modal dialog, a message box, a menu). Each
// keyboard message such a loop takes is offered to the hook installed last before the dialog
// manager, the box or the menu sees it; a hook passes it on with CallNextMessageFilterHook. An
// answer other than 0 consumes the message. Messages of a window of the toolkit's own (a message
// box, a menu) carry no window handle.
using MessageFilterProc = LResult (*)(int32_t code, WParam wParam, Msg* msg);

struct HHook {
    uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(HHook, HHook) = default;
};

// Null off the user-interface thread or without a procedure.
HHook SetMessageFilterHook(MessageFilterProc proc);
// False for a hook that is not installed.
bool UnhookMessageFilterHook(HHook hook);
// What the hooks installed before this one answer; 0 when there are none.
LResult CallNextMessageFilterHook(HHook hook, int32_t code, WParam wParam, Msg* msg);
// Offers the message to the hooks as a modal loop does; true when one consumed it.
bool CallMessageFilter(Msg& msg, int32_t code);

namespace detail {
// The kind of the innermost modal loop running on the thread, -1 outside any.
int32_t CurrentModalLoop();
// A modal loop for its lifetime.
class ModalLoopScope {
public:
    explicit ModalLoopScope(int32_t code);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};
}  // namespace detail

}  // namespace plat
