#include "toolkit/HyperLink.h"

#include <algorithm>

#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/SysColor.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna {
namespace {

HyperLink::Opener& CurrentOpener() {
    static HyperLink::Opener opener;
    return opener;
}

}  // namespace

void HyperLink::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

void HyperLink::SetLinkColors(plat::ColorRef link, plat::ColorRef visited) {
    m_link = link;
    m_visitedColor = visited;
    if (IsWindow()) plat::InvalidateRect(GetHwnd(), nullptr, true);
}

void HyperLink::Click() {
    const plat::Hwnd hwnd = GetHwnd();
    m_visited = true;
    plat::InvalidateRect(hwnd, nullptr, true);
    if (m_style & kNotifyButton) {
        plat::NotifyHeader header{hwnd, uintptr_t(plat::GetDlgCtrlID(hwnd)), plat::NM_CLICK};
        plat::SendRecord(plat::GetParent(hwnd), plat::WM_NOTIFY, header.idFrom, header);
        return;
    }
    const std::u16string target = plat::GetWindowText(hwnd);
    if (CurrentOpener()) {
        CurrentOpener()(target);
    } else {
        plat::Shell::OpenDocument(target);
    }
}

void HyperLink::Paint() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::PaintStruct ps;
    plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps);
    if (!dc) return;
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const plat::Rect client = plat::GetClientRect(hwnd);
    // The face colour dialogs are drawn in.
    dc->FillRect(client, plat::GetSysColorBrush(plat::COLOR_BTNFACE));
    if (plat::HFont* font = appearance.GetDefaultFont()) dc->SelectObject(*font);
    const std::u16string text = plat::GetWindowText(hwnd);
    const plat::ColorRef color = m_visited ? m_visitedColor : m_link;
    dc->SetBkMode(plat::TRANSPARENT);
    dc->SetTextColor(color);
    dc->TextOut(0, 0, text);
    plat::Size size{0, 0};
    if (dc->GetTextExtentPoint32(text, &size) && size.cy > 0)
        dc->FillSolidRect(plat::Rect::FromSize(0, size.cy - 1, std::min(size.cx, client.Width()), 1), color);
    plat::EndPaint(hwnd, &ps);
}

bool HyperLink::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                     plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    switch (msg) {
        case plat::WM_PAINT:
            Paint();
            result = 0;
            return true;
        case plat::WM_SETCURSOR:
            plat::SetCursor(plat::LoadCursor(plat::IDC_HAND));
            result = 1;
            return true;
        case plat::WM_LBUTTONUP:
            Click();
            result = 0;
            return true;
        default:
            return plat::Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace vuna
