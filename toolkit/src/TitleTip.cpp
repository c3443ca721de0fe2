#include "toolkit/TitleTip.h"

#include <algorithm>
#include <memory>

#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Popup.h"
#include "platform/drawing/Region.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

std::unique_ptr<CTitleTip> g_titleTip;

plat::Rect Measure(plat::DeviceContext* dc, plat::HFont* font, std::u16string_view text) {
    plat::Rect r{0, 0, 0, 0};
    if (text.empty() || !dc) return r;
    const plat::HFont previous = font ? dc->SelectObject(*font) : plat::HFont();
    dc->DrawText(text, &r, plat::DT_CALCRECT | plat::DT_NOPREFIX);
    if (font) dc->SelectObject(previous);
    return r;
}

// The client-message counterpart over the frame: button messages only.
plat::MsgId NonClientMessage(plat::MsgId msg) {
    if (msg >= plat::WM_LBUTTONDOWN && msg <= plat::WM_MBUTTONDBLCLK)
        return msg - plat::WM_LBUTTONDOWN + plat::WM_NCLBUTTONDOWN;
    return 0;
}

}  // namespace

CTitleTip::CTitleTip() = default;

CTitleTip::~CTitleTip() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
    ReleaseRegion();
}

void CTitleTip::ReleaseRegion() {
    if (m_region) {
        plat::DeleteObject(m_region);
        m_region = {};
    }
}

plat::Hwnd CTitleTip::Create(plat::Hwnd owner) {
    m_owner = owner;
    m_appearance = &AppearanceManager::GetInstance();
    m_background = plat::GetSysColor(plat::COLOR_INFOBK);
    m_textColor = 0;
    const plat::Hwnd hwnd =
        Window::Create(owner, {0, 0, 0, 0}, u"", plat::WS_POPUP,
                       plat::WS_EX_TOPMOST | plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE);
    if (!hwnd) return {};
    plat::SetWindowLong(hwnd, plat::GWL_EXSTYLE,
                        plat::GetWindowLong(hwnd, plat::GWL_EXSTYLE) | intptr_t(plat::WS_EX_LAYERED));
    plat::SetLayeredWindowAttributes(hwnd, 0, 255, plat::LWA_ALPHA);
    return hwnd;
}

bool CTitleTip::Show(plat::Point point, bool screen, plat::Hwnd window, std::u16string_view body,
                     std::u16string_view title, int32_t image, int32_t shape) {
    m_shape = shape;
    m_title.assign(title);
    m_body.assign(body);
    m_image = image;
    if (!screen && window) point = plat::ClientToScreen(window, point);
    const plat::Hwnd hwnd = GetHwnd();
    if (!plat::IsWindow(hwnd) || m_body.empty()) return false;

    AppearanceManager& appearance = m_appearance ? *m_appearance : AppearanceManager::GetInstance();
    const ScreenDpi& dpi = appearance.GetScreenDpi();
    const auto v = [&](int32_t n) { return plat::MulDiv(n, dpi.vertical, 96); };
    m_gap = v(3);
    m_cornerDiameter = v(10);
    m_pointerHeight = v(20);
    m_pointerWidth = v(10);
    m_margin = plat::MulDiv(5, dpi.horizontal, 96);
    m_iconWidth = m_iconHeight = appearance.GetIconSizeValue();

    plat::DeviceContext* dc = plat::GetDC(hwnd);
    m_titleRect = Measure(dc, appearance.GetBoldFont(), m_title);
    m_bodyRect = Measure(dc, appearance.GetDefaultFont(), m_body);
    plat::ReleaseDC(hwnd, dc);

    m_iconRect = {0, 0, 0, 0};
    if (m_image >= 0) {
        plat::Rect& beside = m_title.empty() ? m_bodyRect : m_titleRect;
        m_iconRect = plat::Rect::FromSize(beside.left, beside.top, m_iconWidth, m_iconHeight);
        beside.Offset(m_iconWidth + m_gap, 0);
    }
    if (!m_title.empty()) m_bodyRect.Offset(0, m_titleRect.Height() + m_gap);

    // The icon counts too, so that one taller than the text is not cut off.
    m_contentRect = plat::Rect::Union(plat::Rect::Union(m_titleRect, m_bodyRect), m_iconRect);
    int32_t width = m_contentRect.Width() + 2 * m_margin;
    int32_t height = m_contentRect.Height() + 2 * m_margin;
    ReleaseRegion();
    int32_t top = point.y;
    int32_t shift = m_margin;
    if (m_shape == kPointerAtTop) {
        height += m_pointerHeight;
        shift += m_pointerHeight;
    } else if (m_shape == kPointerAtBottom) {
        height += m_pointerHeight;
        top = point.y - height;
    }
    m_titleRect.Offset(m_margin, shift);
    m_bodyRect.Offset(m_margin, shift);
    m_iconRect.Offset(m_margin, shift);
    m_windowRect = plat::Rect::FromSize(point.x, top, width, height);

    if (m_shape == kPointerAtTop || m_shape == kPointerAtBottom) {
        BuildShape();
    } else {
        plat::SetWindowRgn(hwnd, plat::HRgn(), false);
    }
    if (!plat::SetWindowPos(hwnd, {}, m_windowRect.left, m_windowRect.top, width, height,
                            plat::SWP_NOCOPYBITS | plat::SWP_NOACTIVATE | plat::SWP_NOZORDER))
        return false;
    if (!plat::Popup::ShowNoActivate(hwnd, m_windowRect.TopLeft())) return false;
    plat::RedrawWindow(hwnd, nullptr, plat::RDW_UPDATENOW | plat::RDW_INVALIDATE);
    return true;
}

void CTitleTip::BuildShape() {
    const int32_t w = m_windowRect.Width();
    const int32_t h = m_windowRect.Height();
    const int32_t ph = m_pointerHeight;
    const int32_t pw = m_pointerWidth;
    plat::HRgn body;
    plat::Point triangle[3];
    if (m_shape == kPointerAtTop) {
        body = plat::CreateRoundRectRgn(0, ph, w, h, m_cornerDiameter, m_cornerDiameter);
        triangle[0] = {pw, 0};
        triangle[1] = {pw, ph};
        triangle[2] = {2 * pw, ph};
    } else {
        body = plat::CreateRoundRectRgn(0, 0, w, h - ph, m_cornerDiameter, m_cornerDiameter);
        triangle[0] = {pw, h - ph - 1};
        triangle[1] = {pw, h};
        triangle[2] = {2 * pw, h - ph - 1};
    }
    const plat::HRgn pointer = plat::CreatePolygonRgn(triangle, 3);
    plat::CombineRgn(body, body, pointer, plat::RGN_OR);
    plat::DeleteObject(pointer);
    m_region = plat::CreateRectRgn(0, 0, 0, 0);
    plat::CombineRgn(m_region, body, plat::HRgn(), plat::RGN_COPY);
    // The window takes body.
    plat::SetWindowRgn(GetHwnd(), body, false);
}

bool CTitleTip::Hide() {
    const plat::Hwnd hwnd = GetHwnd();
    if (!plat::IsWindow(hwnd) || !plat::IsWindowVisible(hwnd)) return false;
    plat::ShowWindow(hwnd, plat::SW_HIDE);
    return true;
}

void CTitleTip::Paint() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::PaintStruct ps;
    plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps);
    if (!dc) return;
    AppearanceManager& appearance = m_appearance ? *m_appearance : AppearanceManager::GetInstance();
    const plat::Rect client = plat::GetClientRect(hwnd);
    const plat::HBrush back = plat::CreateSolidBrush(m_background);
    dc->FillRect(client, back);
    plat::DeleteObject(back);
    if (m_image >= 0) {
        if (plat::HImageList* list = appearance.GetImageList()) {
            plat::ImageList_DrawEx(*list, m_image, dc, m_iconRect.left, m_iconRect.top, 0, 0, plat::CLR_NONE,
                                   plat::CLR_NONE, plat::ILD_TRANSPARENT);
        }
    }
    const plat::ColorRef oldColor = dc->SetTextColor(m_textColor);
    const int32_t oldMode = dc->SetBkMode(plat::TRANSPARENT);
    const plat::HFont oldFont = dc->GetCurrentFont();
    if (!m_title.empty()) {
        if (plat::HFont* bold = appearance.GetBoldFont()) dc->SelectObject(*bold);
        plat::Rect r = m_titleRect;
        dc->DrawText(m_title, &r, plat::DT_NOPREFIX | plat::DT_VCENTER);
    }
    if (plat::HFont* font = appearance.GetDefaultFont()) dc->SelectObject(*font);
    plat::Rect r = m_bodyRect;
    dc->DrawText(m_body, &r, plat::DT_NOPREFIX);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);

    const plat::HBrush frame = plat::CreateSolidBrush(plat::RGB(0, 0, 0));
    if ((m_shape == kPointerAtTop || m_shape == kPointerAtBottom) && m_region) {
        dc->FrameRgn(m_region, frame, 1, 1);
    } else {
        dc->FrameRect(client, frame);
    }
    plat::DeleteObject(frame);
    plat::EndPaint(hwnd, &ps);
}

void CTitleTip::ForwardMouse(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) {
    const plat::Hwnd hwnd = GetHwnd();
    const bool wheel = msg == plat::WM_MOUSEWHEEL || msg == plat::WM_MOUSEHWHEEL;
    // Wheel messages carry screen coordinates already.
    const plat::Point screen =
        wheel ? plat::UnpackPoint(lParam) : plat::ClientToScreen(hwnd, plat::UnpackPoint(lParam));
    if (msg == plat::WM_MOUSEMOVE) {
        if (!plat::GetWindowRect(hwnd).Contains(screen)) Hide();
        return;
    }
    if (!plat::IsWindow(m_owner)) return;
    const plat::LResult hit = plat::SendMessage(m_owner, plat::WM_NCHITTEST, 0, plat::PackPoint(screen));
    if (hit == plat::HTCLIENT) {
        const plat::LParam where =
            wheel ? plat::PackPoint(screen) : plat::PackPoint(plat::ScreenToClient(m_owner, screen));
        plat::PostMessage(m_owner, msg, wParam, where);
        return;
    }
    if (const plat::MsgId nonClient = NonClientMessage(msg))
        plat::PostMessage(m_owner, nonClient, plat::WParam(hit), plat::PackPoint(screen));
}

bool CTitleTip::ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                     plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) return false;
    switch (msg) {
        case plat::WM_PAINT:
            Paint();
            result = 0;
            return true;
        case plat::WM_ERASEBKGND:
            result = 1;
            return true;
        default:
            break;
    }
    if (msg >= plat::WM_MOUSEFIRST && msg <= plat::WM_MOUSELAST) {
        ForwardMouse(msg, wParam, lParam);
        result = 0;
        return true;
    }
    return false;
}

void CreateTitleTip(plat::Hwnd owner) {
    DestroyTitleTip();
    g_titleTip = std::make_unique<CTitleTip>();
    g_titleTip->Create(owner);
}

void DestroyTitleTip() {
    if (!g_titleTip) return;
    if (g_titleTip->IsWindow()) plat::SendMessage(g_titleTip->GetHwnd(), plat::WM_CLOSE);
    g_titleTip.reset();
}

CTitleTip* GetTitleTip() { return g_titleTip.get(); }

bool ShowTitleTip(const plat::Point* point, bool screen, plat::Hwnd window, std::u16string_view body,
                  std::u16string_view title, int32_t image, int32_t shape) {
    if (!g_titleTip || !point) return false;
    return g_titleTip->Show(*point, screen, window, body, title, image, shape);
}

bool ShowTitleTipForControl(plat::Hwnd window, int32_t itemId, std::u16string_view body,
                            std::u16string_view title, int32_t image, int32_t shape) {
    if (!g_titleTip) return false;
    if (itemId != 0) window = plat::GetDlgItem(window, itemId);
    const plat::Rect r = plat::GetWindowRect(window);
    const plat::Point point{r.left + r.Width() * 5 / 100, r.bottom};
    return g_titleTip->Show(point, true, window, body, title, image, shape);
}

bool HideTitleTip() { return g_titleTip && g_titleTip->Hide(); }

}  // namespace vuna
