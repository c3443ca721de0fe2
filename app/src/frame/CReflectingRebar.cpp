#include "app/frame/CReflectingRebar.h"

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"

namespace vuna {

bool CReflectingRebar::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0) {
        switch (msg) {
            case plat::WM_NOTIFY: {
                // The rebar's own notifications come from itself and already go to the frame.
                const auto* header = reinterpret_cast<const plat::NotifyHeader*>(lParam);
                if (header && header->hwndFrom == hwnd) break;
                [[fallthrough]];
            }
            case plat::WM_COMMAND:
            case plat::WM_INITMENUPOPUP:
            case plat::WM_MEASUREITEM:
            case plat::WM_DRAWITEM:
            case plat::WM_MENUSELECT:
                result = plat::SendMessage(plat::GetParent(hwnd), msg, wParam, lParam);
                return true;
            default:
                break;
        }
    }
    return plat::ReBar::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
