#include "app/frame/docking/DockFrame.h"

#include "app/frame/docking/DockMessages.h"
#include "platform/Codes.h"
#include "platform/DeviceContext.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/NotifyHeader.h"
#include "platform/Painting.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

DockFrame::DockFrame(DockFrame* parent) : m_parent(parent) {
    if (parent) {
        m_showTabs = parent->m_showTabs;
        m_tabsAtBottom = parent->m_tabsAtBottom;
    }
}

DockFrame::~DockFrame() {
    m_first.reset();
    m_second.reset();
    m_strip.reset();
}

plat::Hwnd DockFrame::Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text,
                             uint32_t style) {
    return plat::Window::Create(parent, rect, text, style);
}

int32_t DockFrame::InsertTab(plat::Hwnd window, std::u16string_view text, const std::vector<int32_t>& images,
                             int32_t position, bool closable, plat::Hwnd find) {
    DockFrame* leaf = this;
    while (!leaf->IsLeaf()) {
        leaf = !find || leaf->m_first->ContainsWindow(find) ? leaf->m_first.get() : leaf->m_second.get();
    }
    if (!leaf->m_strip) {
        leaf->m_strip = std::make_unique<SimpleTabControl>(leaf->m_tabsAtBottom);
        leaf->m_strip->Create(leaf->GetHwnd(), plat::GetClientRect(leaf->GetHwnd()));
        leaf->m_strip->ShowTabs(leaf->m_showTabs);
        leaf->UpdateLayout(false);
    }
    leaf->m_strip->InsertTab(text, window, images, position, closable);
    leaf->NotifyUpdateOrder();
    return leaf->m_strip->GetTabCount() - 1;
}

void DockFrame::DestroyStrip() {
    if (!m_strip) {
        return;
    }
    plat::DestroyWindow(m_strip->GetHwnd());
    m_strip.reset();
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), nullptr, true);
    }
}

plat::Hwnd DockFrame::ContentWindow() const { return m_strip ? m_strip->GetHwnd() : plat::Hwnd{}; }

void DockFrame::UpdateLayout(bool refresh) {
    if (!IsWindow()) {
        return;
    }
    if (const plat::Hwnd content = ContentWindow(); plat::IsWindow(content)) {
        const plat::Rect client = plat::GetClientRect(GetHwnd());
        plat::SetWindowPos(content, {}, client.left, client.top, client.Width(), client.Height(),
                           plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
        plat::SendMessage(content, plat::WM_SIZE, plat::SIZE_RESTORED,
                          plat::MakeLParam(client.Width(), client.Height()));
    }
    if (!refresh) {
        return;
    }
    if (m_strip && m_strip->IsWindow()) {
        m_strip->UpdateMetrics(true);
        m_strip->CalcLayout();
        m_strip->PositionActiveWindow();
        m_strip->EnsureVisible(m_strip->GetActiveIndex());
        plat::InvalidateRect(m_strip->GetHwnd(), nullptr, true);
    }
    if (m_first) {
        m_first->UpdateLayout(true);
    }
    if (m_second) {
        m_second->UpdateLayout(true);
    }
}

plat::Hwnd DockFrame::UpwardTarget() const {
    return m_parent ? m_parent->GetHwnd() : plat::GetParent(GetHwnd());
}

void DockFrame::NotifyUpdateOrder() { plat::SendMessage(UpwardTarget(), DockUpdateOrderMessageId(), 0, 0); }

bool DockFrame::ContainsWindow(plat::Hwnd window) const {
    if (m_first && m_first->ContainsWindow(window)) {
        return true;
    }
    if (m_second && m_second->ContainsWindow(window)) {
        return true;
    }
    return m_strip && m_strip->FindTab(window) >= 0;
}

void DockFrame::InvalidateAll() {
    if (m_first) {
        m_first->InvalidateAll();
    }
    if (m_second) {
        m_second->InvalidateAll();
    }
    if (m_strip && m_strip->IsWindow()) {
        plat::InvalidateRect(m_strip->GetHwnd(), nullptr, true);
        if (const plat::Hwnd active = m_strip->GetActiveWindow()) {
            plat::InvalidateRect(active, nullptr, true);
        }
    }
}

void DockFrame::EraseBackground(plat::WParam wParam) {
    if (m_strip || m_first) {
        return;
    }
    auto* dc = plat::UnpackPointer<plat::DeviceContext>(wParam);
    if (dc) {
        ColorEntry& back = AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack];
        dc->FillRect(plat::GetClientRect(GetHwnd()), back.GetBrush());
    }
}

bool DockFrame::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                     plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    switch (msg) {
        case plat::WM_SIZE:
            UpdateLayout(false);
            result = 0;
            return true;
        case plat::WM_CLOSE:
            // A frame ends with its parent window, never on its own.
            result = 0;
            return true;
        case plat::WM_WINDOWPOSCHANGED:
            UpdateLayout(false);
            return false;
        case plat::WM_ERASEBKGND:
            EraseBackground(wParam);
            result = 1;
            return true;
        case plat::WM_KILLFOCUS:
            result = 0;
            return true;
        case plat::WM_NCCALCSIZE:
            result = 0;
            return true;
        default:
            break;
    }
    if (msg < 0xC000) {
        return false;
    }
    if (msg == TabContextMenuMessageId() || msg == TabDblClkMessageId() ||
        msg == UpdateChildFocusMessageId()) {
        plat::SendMessage(UpwardTarget(), msg, wParam, lParam);
        result = 0;
        return true;
    }
    if (msg == TabCloseItemMessageId()) {
        if (m_parent) {
            plat::SendMessage(UpwardTarget(), msg, wParam, lParam);
        } else {
            plat::PostMessage(UpwardTarget(), msg, wParam, lParam);
        }
        result = 0;
        return true;
    }
    if (msg == TabTooltipMessageId()) {
        result = plat::SendMessage(UpwardTarget(), msg, wParam, lParam);
        return true;
    }
    if (msg == DockUpdateOrderMessageId()) {
        NotifyUpdateOrder();
        result = 0;
        return true;
    }
    if (msg == DockDragSizeMessageId()) {
        const plat::Rect client = plat::GetClientRect(hwnd);
        const int32_t edge = int32_t(wParam);
        result = edge == eDockEdgeLeft || edge == eDockEdgeRight   ? client.Width()
                 : edge == eDockEdgeTop || edge == eDockEdgeBottom ? client.Height()
                                                                   : 0;
        return true;
    }
    if (msg == DockCorrectChildFrameSizeMessageId()) {
        result = 0;
        return true;
    }
    return false;
}

}  // namespace vuna
