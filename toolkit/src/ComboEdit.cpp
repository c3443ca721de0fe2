#include "toolkit/ComboEdit.h"

namespace vuna {

bool CComboEdit::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                      plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    return m_container.ProcessWindowMessage(hwnd, msg, wParam, lParam, result, m_mapId);
}

}  // namespace vuna
