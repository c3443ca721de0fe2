/*
 * Sends notifications that reached a parent back to the control they came from. The sender is read
 * from where the message kind keeps it, and the message is sent on with OCM_BASE added and its
 * parameters unchanged. Owner-drawn menu items name no control.
 */
#include "platform/windows/NotifyReflector.h"

#include "platform/core/BarConstants.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/windows/Window.h"

namespace plat {

bool NotifyReflector::Reflect(MsgId msg, WParam wParam, LParam lParam, LResult& result) {
    Hwnd control;
    switch (msg) {
        case WM_NOTIFY:
            if (const auto* header = reinterpret_cast<const NotifyHeader*>(lParam)) {
                control = header->hwndFrom;
            }
            break;
        case WM_COMMAND:
            control = Hwnd::FromParam(uintptr_t(lParam));
            break;
        case WM_DRAWITEM:
            if (const auto* draw = reinterpret_cast<const DrawItemStruct*>(lParam);
                draw && draw->ctlType != ODT_MENU) {
                control = draw->hwndItem;
            }
            break;
        default:
            return false;
    }
    if (!IsWindow(control)) {
        return false;
    }
    result = SendMessage(control, OCM_BASE + msg, wParam, lParam);
    // True means that the control was asked, whatever it answered; its answer is in result.
    return true;
}

}  // namespace plat
