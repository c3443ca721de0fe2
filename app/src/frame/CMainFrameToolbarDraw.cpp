// The main tool bar in the theme's bar colours, so that it sits on the rebar like the menu bar
// (dark in the dark scheme), and the About command's way to the icon overview.

#include <cstdlib>

#include "app/frame/CMainFrame.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/Keys.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Input.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

plat::LResult CMainFrame::OnToolBarCustomDraw(MapCall& call) {
    auto* record = plat::UnpackPointer<plat::NmTbCustomDraw>(call.lParam);
    if (!record || !m_toolBar.IsWindow() || record->nmcd.hdr.hwndFrom != m_toolBar.GetHwnd()) {
        call.handled = false;
        return 0;
    }
    return DrawToolBarItem(*record);
}

plat::LResult CMainFrame::DrawToolBarItem(plat::NmTbCustomDraw& record) {
    ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    if (record.nmcd.dwDrawStage == plat::CDDS_PREPAINT) {
        if (record.nmcd.hdc)
            record.nmcd.hdc->FillSolidRect(record.nmcd.rc, theme[ThemeColors::barBack].GetColor());
        return plat::CDRF_NOTIFYITEMDRAW;
    }
    if (record.nmcd.dwDrawStage != plat::CDDS_ITEMPREPAINT) return plat::CDRF_DODEFAULT;
    record.clrBtnFace = theme[ThemeColors::barBack].GetColor();
    record.clrText = (record.nmcd.uItemState & plat::CDIS_DISABLED) ? theme[ThemeColors::grayText].GetColor()
                                                                    : theme[ThemeColors::barText].GetColor();
    return plat::TBCDRF_USECDCOLORS;
}

}  // namespace vuna
