// The frame's bars as it draws them: the command bar's items, rebuilding the bars, the icon
// overview, and the dialog placements written back for the next run.

#include <algorithm>

#include "app/frame/CMainFrame.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

plat::LResult CMainFrame::OnCommandBarCustomDraw(MapCall& call) {
    auto* record = plat::UnpackPointer<plat::CustomDrawRecord>(call.lParam);
    if (!record || !m_commandBar.IsWindow() || record->hdr.hwndFrom != m_commandBar.GetHwnd()) {
        call.handled = false;
        return 0;
    }
    return DrawCommandBarItem(*record, m_commandBar.IsTrackingPopup());
}

plat::LResult CMainFrame::DrawCommandBarItem(plat::CustomDrawRecord& record, bool tracking) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    ThemeColors& theme = appearance.GetThemeColors();
    if (record.dwDrawStage == plat::CDDS_PREPAINT) {
        // The bar around the items in the same colour as the items.
        if (record.hdc) record.hdc->FillSolidRect(record.rc, theme[ThemeColors::barBack].GetColor());
        return plat::CDRF_NOTIFYITEMDRAW;
    }
    if (record.dwDrawStage != plat::CDDS_ITEMPREPAINT || !record.hdc) return plat::CDRF_DODEFAULT;
    plat::DeviceContext& dc = *record.hdc;
    const plat::HMenu menu = m_commandBar.GetMenu();
    std::u16string text = plat::GetMenuString(menu, uint32_t(record.dwItemSpec), plat::MF_BYPOSITION);
    if (text.size() > 127) text.resize(127);
    const plat::Rect rect = record.rc;
    plat::ColorRef textColor;
    if (!(record.uItemState & plat::CDIS_HOT)) {
        dc.FillSolidRect(rect, theme[ThemeColors::barBack].GetColor());
        textColor = theme[ThemeColors::barText].GetColor();
    } else if (tracking) {
        dc.FillSolidRect(rect, theme[ThemeColors::barPushedBack].GetColor());
        textColor = theme[ThemeColors::barPushedText].GetColor();
    } else {
        dc.FillSolidRect(rect, theme[ThemeColors::barBack].GetColor());
        const int32_t inset = std::min(
            {rect.Width() / 2, rect.Height() / 2, plat::MulDiv(1, appearance.GetScreenDpi().horizontal, 96)});
        plat::Rect inner = rect;
        inner.Inflate(-inset, -inset);
        dc.FillSolidRect(inner, theme[ThemeColors::barHotBack].GetColor());
        textColor = theme[ThemeColors::barHotText].GetColor();
    }
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(textColor);
    plat::HFont previous;
    if (plat::HFont* font = appearance.GetMenuFont()) previous = dc.SelectObject(*font);
    plat::Rect textRect = rect;
    dc.DrawText(text, &textRect, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CENTER);
    if (previous) dc.SelectObject(previous);
    return plat::CDRF_SKIPDEFAULT;
}

void CMainFrame::RecreateBars() {
    // The tool bar's buttons, and with them the command bar's menu.
    SetupToolbar();
    if (m_commandBar.IsWindow()) {
        if (plat::HFont* font = AppearanceManager::GetInstance().GetMenuFont())
            plat::SetFont(m_commandBar.GetHwnd(), *font, true);
        m_commandBar.AttachMenu(m_menu);
    }
    SetupRebar();
    Layout();
}

void CMainFrame::ShowIconView() {
    if (!m_iconView.IsWindow()) {
        m_iconView.SetPainter(&IconViewWindow::PaintImages);
        m_iconView.Create(GetHwnd(), plat::GetWindowRect(GetHwnd()), u"",
                          plat::WS_POPUP | plat::WS_BORDER | plat::WS_SYSMENU);
    }
    plat::ShowWindow(m_iconView.GetHwnd(), plat::SW_SHOW);
}

void CMainFrame::StoreDialogPlacements() {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return;
    for (const auto& [name, placement] : AppearanceManager::GetInstance().GetStoredPlacements()) {
        CIWindowsPosition entry(recent->FindDialogPositionByName(name.c_str()), false);
        if (!entry.get()) {
            entry = CIWindowsPosition(recent->AddNewDialogPosition(), false);
            if (!entry.get()) continue;
            entry.setName(name.c_str());
        }
        // As read back at start: the rectangle as position and size, the DPI it was taken at.
        entry.setX(placement.rect.left);
        entry.setY(placement.rect.top);
        entry.setW(placement.rect.Width());
        entry.setH(placement.rect.Height());
        entry.setDpi(placement.dpi);
    }
}

}  // namespace vuna
