// The frame's saved state: its place on the screen, per machine.

#include <unistd.h>

#include "app/frame/CMainFrame.h"
#include "app/frame/WindowOnMonitor.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"
#include "platform/core/Styles.h"
#include "platform/windows/WindowPlacement.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// The key of this computer's window position: the machine id, else the host name.
std::u16string MachineKey() {
    std::u16string id = plat::DesktopIntegration::MachineId();
    if (!id.empty()) return id;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return Orvik::fromUtf8(host);
    return u"localhost";
}

}  // namespace

CIWindowsPosition CMainFrame::GetWindowsPosition() {
    ::AppConfig* config = m_config.get();
    if (!config) return {};
    const std::u16string key = MachineKey();
    for (uint64_t i = 0; i < m_config.getWindowsPositionCount(); ++i) {
        CIWindowsPosition position = m_config.getWindowsPosition(i);
        if (position.get() && std::u16string(position.getName()) == key) return position;
    }
    CIWindowsPosition position(config->AddNewWindowsPosition(), false);
    if (position.get()) position.setName(key.c_str());
    return position;
}

void CMainFrame::SaveWindowPosition() {
    StoreFeatureUsage();
    StoreFramePositions();
    CIWindowsPosition position = GetWindowsPosition();
    if (!position.get() || !IsWindow()) return;
    plat::WindowPlacement placement;
    if (!plat::GetWindowPlacement(GetHwnd(), &placement)) return;
    position.setVisibility(placement.showCmd == uint32_t(plat::SW_SHOWMAXIMIZED) ? 1 : 2);
    plat::Rect rect = placement.rcNormalPosition;
    // A minimised window keeps its normal place; otherwise it is where it is now.
    if (!plat::IsIconic(GetHwnd()) && !plat::IsZoomed(GetHwnd())) rect = plat::GetWindowRect(GetHwnd());
    position.setX(rect.left);
    position.setY(rect.top);
    position.setW(rect.Width());
    position.setH(rect.Height());
    position.setDpi(AppearanceManager::GetInstance().GetScreenDpi().horizontal);
}

void CMainFrame::RestoreWindowPlacement(const plat::Rect& rect, int32_t showState) {
    plat::WindowPlacement placement;
    plat::GetWindowPlacement(GetHwnd(), &placement);
    placement.rcNormalPosition = PlaceWindowOnMonitor(rect);
    placement.showCmd = uint32_t(showState == 3 ? plat::SW_SHOWMAXIMIZED : plat::SW_SHOWNORMAL);
    plat::SetWindowPlacement(GetHwnd(), &placement);
}

}  // namespace vuna
