#pragma once

#include <cstdint>

#include "platform/controls/EditControl.h"

namespace vuna {

// The edit field inside a combo box: an "Edit" whose messages go first to an alternate map of the
// window that contains it; what that map leaves goes on to the edit's own behaviour.
class CComboEdit : public plat::EditControl {
public:
    CComboEdit(plat::Window& container, uint32_t mapId) : m_container(container), m_mapId(mapId) {}

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    plat::Window& m_container;
    uint32_t m_mapId;
};

}  // namespace vuna
