// The tray icon's messages and the frame's "Always on top".

#include "app/CommandResources.h"
#include "app/frame/CMainFrame.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/WindowPos.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/WindowPlacement.h"

namespace vuna {
namespace {

// The "Tray" popup among the context menus, and its item that ends the program.
constexpr int32_t kTrayContextMenu = 4;
constexpr uint32_t kTrayExit = 33005;
// The notice state of a trigger match (NotifyTrigger).
constexpr int32_t kTrayTriggerNotice = 2;

}  // namespace

plat::LResult CMainFrame::OnTrayIcon(MapCall& call) {
    switch (plat::LoWord(uintptr_t(call.lParam))) {
        case plat::WM_LBUTTONUP:
            plat::ShowWindow(GetHwnd(), plat::SW_SHOW);
            plat::SetForegroundWindow(GetHwnd());
            break;
        case plat::WM_RBUTTONUP:
            ShowTrayMenu({int16_t(plat::LoWord(call.wParam)), int16_t(plat::HiWord(call.wParam))});
            break;
        case plat::NIN_BALLOONUSERCLICK:
            if (m_trayState == kTrayTriggerNotice && plat::IsIconic(GetHwnd()))
                plat::ShowWindow(GetHwnd(), plat::SW_RESTORE);
            break;
        default:
            break;
    }
    return 1;
}

void CMainFrame::ShowTrayMenu(plat::Point at) {
    const plat::HMenu menu = plat::LoadMenu(kContextMenusId);
    if (!menu) return;
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kTrayContextMenu);
    // The menu closes when the user clicks elsewhere only while its window is in front.
    plat::SetForegroundWindow(GetHwnd());
    const uint32_t chosen =
        popup ? plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd()) : 0;
    plat::DestroyMenu(menu);
    if (chosen == kTrayExit)
        plat::SendMessage(GetHwnd(), plat::WM_CLOSE, 0, 0);
    else
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, chosen, 0);
}

plat::LResult CMainFrame::OnAlwaysOnTop(MapCall&) {
    if (!m_config.get()) return 0;
    m_config.toggleAlwaysOnTop();
    ApplyAlwaysOnTop(m_config.getAlwaysOnTop());
    return 0;
}

void CMainFrame::ApplyAlwaysOnTop(bool topmost) {
    plat::SetWindowPos(GetHwnd(), topmost ? plat::HWND_TOPMOST : plat::HWND_NOTOPMOST, 0, 0, 0, 0,
                       plat::SWP_NOMOVE | plat::SWP_NOSIZE);
}

}  // namespace vuna
