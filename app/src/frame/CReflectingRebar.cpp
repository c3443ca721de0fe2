#include "app/frame/CReflectingRebar.h"

#include "platform/core/BarConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

namespace {

bool IsControlColor(plat::MsgId msg) {
    return msg >= plat::WM_CTLCOLORMSGBOX && msg <= plat::WM_CTLCOLORSTATIC;
}

bool IsReflected(plat::MsgId msg) {
    switch (msg) {
        case plat::WM_COMMAND:
        case plat::WM_NOTIFY:
        case plat::WM_PARENTNOTIFY:
        case plat::WM_DRAWITEM:
        case plat::WM_MEASUREITEM:
        case plat::WM_DELETEITEM:
        case plat::WM_COMPAREITEM:
        case plat::WM_VKEYTOITEM:
        case plat::WM_CHARTOITEM:
        case plat::WM_HSCROLL:
        case plat::WM_VSCROLL:
            return true;
        default:
            return IsControlColor(msg);
    }
}

}  // namespace

plat::Hwnd CReflectingRebar::Sender(plat::Hwnd rebar, plat::MsgId msg, plat::WParam wParam,
                                    plat::LParam lParam) {
    switch (msg) {
        case plat::WM_NOTIFY:
            if (const auto* header = plat::UnpackPointer<const plat::NotifyHeader>(lParam))
                return header->hwndFrom;
            return {};
        case plat::WM_PARENTNOTIFY: {
            const uint32_t event = plat::LoWord(uintptr_t(wParam));
            if (event == plat::WM_CREATE || event == plat::WM_DESTROY)
                return plat::Hwnd::FromParam(uintptr_t(lParam));
            return plat::GetDlgItem(rebar, int32_t(plat::HiWord(uintptr_t(wParam))));
        }
        case plat::WM_DRAWITEM:
        case plat::WM_MEASUREITEM:
        case plat::WM_DELETEITEM:
        case plat::WM_COMPAREITEM:
            // A menu item (wParam 0) has no control.
            if (wParam == 0) return {};
            if (msg == plat::WM_DRAWITEM)
                if (const auto* draw = plat::UnpackPointer<const plat::DrawItemStruct>(lParam);
                    draw && draw->hwndItem)
                    return draw->hwndItem;
            return plat::GetDlgItem(rebar, int32_t(wParam));
        default:
            return plat::Hwnd::FromParam(uintptr_t(lParam));
    }
}

bool CReflectingRebar::IsBandWindow(plat::Hwnd window) {
    const plat::Hwnd rebar = GetHwnd();
    const auto count = plat::SendMessage(rebar, plat::RB_GETBANDCOUNT, 0, 0);
    for (plat::LResult i = 0; i < count; ++i) {
        plat::ReBarBandInfo band;
        band.fMask = plat::RBBIM_CHILD;
        if (plat::SendRecord(rebar, plat::RB_GETBANDINFO, plat::WParam(i), band) && band.hwndChild == window)
            return true;
    }
    return false;
}

void CReflectingRebar::PaintBackground(plat::DeviceContext& dc) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    ThemeColors& theme = appearance.GetThemeColors();
    const plat::Hwnd rebar = GetHwnd();
    dc.FillRect(plat::GetClientRect(rebar), theme[ThemeColors::barBack].GetBrush());
    const auto count = plat::SendMessage(rebar, plat::RB_GETBANDCOUNT, 0, 0);
    const plat::HPen previous = dc.SelectObject(theme[ThemeColors::menuSeparator].GetPen());
    const int32_t gap = appearance.GetGap();
    for (plat::LResult i = 0; i + 1 < count; ++i) {
        plat::Rect band;
        if (!plat::SendRecord(rebar, plat::RB_GETRECT, plat::WParam(i), band) || band.IsEmpty()) continue;
        dc.MoveToEx(band.right - 1, band.top + gap, nullptr);
        dc.LineTo(band.right - 1, band.bottom - gap);
    }
    dc.SelectObject(previous);
}

bool CReflectingRebar::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) return plat::ReBar::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_ERASEBKGND) {
        if (auto* dc = plat::UnpackPointer<plat::DeviceContext>(plat::LParam(wParam))) PaintBackground(*dc);
        result = 1;
        return true;
    }
    if (msg == plat::WM_PAINT) {
        plat::PaintStruct ps;
        if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
            PaintBackground(*dc);
            plat::EndPaint(hwnd, &ps);
        }
        result = 0;
        return true;
    }
    if (IsReflected(msg)) {
        const plat::Hwnd sender = Sender(hwnd, msg, wParam, lParam);
        // Only the rebar's own controls: a band's window or another window's (a tip of a band)
        // goes on to the frame.
        if (sender && plat::IsWindow(sender) && plat::GetParent(sender) == hwnd && !IsBandWindow(sender)) {
            result = plat::SendMessage(sender, plat::OCM_BASE + msg, wParam, lParam);
            return true;
        }
        if (msg == plat::WM_NOTIFY && !(sender && plat::IsWindow(sender))) {
            result = 0;
            return true;
        }
    }
    switch (msg) {
        // What the bands and the menus send is for the frame, which they were made for.
        case plat::WM_COMMAND:
        case plat::WM_NOTIFY:
        case plat::WM_DRAWITEM:
        case plat::WM_MEASUREITEM:
        case plat::WM_INITMENUPOPUP:
        case plat::WM_MENUSELECT:
            result = plat::SendMessage(plat::GetParent(hwnd), msg, wParam, lParam);
            return true;
        default:
            return plat::ReBar::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace vuna
