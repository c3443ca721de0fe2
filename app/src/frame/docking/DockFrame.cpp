/*
 * Builds a tree of dock areas: a frame is either a leaf with a tab strip, or two halves divided by
 * a splitter. Split turns a leaf into a pair and RemoveChild folds a pair back into one frame, and
 * both move owning pointers and window parents together. Sizes run down the tree through
 * UpdateLayout, while tab messages and order changes climb from frame to frame and leave through
 * the root's parent window. A splitter's window sits between a frame and its halves, so m_parent,
 * not the window parent, links the frames.
 */
#include "app/frame/docking/DockFrame.h"

#include <cmath>

#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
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
    m_horizontal.reset();
    m_vertical.reset();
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
        // Without find the first leaf is taken. A find that is in neither half leads to the second
        // at each level, so it ends in the last leaf.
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
    // The strip lets its tabs' windows go before its own window ends.
    m_strip.reset();
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), nullptr, true);
    }
}

plat::Hwnd DockFrame::ContentWindow() const {
    // The splitter is asked before the strip, because during Split the frame has both for a moment
    // and CreateSplit already lays out the splitter.
    if (m_vertical) {
        return m_vertical->GetHwnd();
    }
    if (m_horizontal) {
        return m_horizontal->GetHwnd();
    }
    return m_strip ? m_strip->GetHwnd() : plat::Hwnd{};
}

// Searches the first half before the second for a leaf with window among its tabs, or takes the
// first leaf if window is null, and divides it. Returns the new empty leaf, or null when no leaf
// holds window. The ratio places the bar and is not turned round when the new area is the first
// half.
DockFrame* DockFrame::Split(int32_t direction, double ratio, plat::Hwnd window) {
    if (!IsLeaf()) {
        if (DockFrame* made = m_first->Split(direction, ratio, window)) {
            return made;
        }
        return m_second->Split(direction, ratio, window);
    }
    if (window && (!m_strip || m_strip->FindTab(window) < 0)) {
        return nullptr;
    }
    CreateSplit(direction == eDockLeft || direction == eDockRight, ratio);
    // The new area lies on the side the direction names; the tabs go to the other half.
    const bool newFirst = direction == eDockLeft || direction == eDockTop;
    DockFrame* keeper = newFirst ? m_second.get() : m_first.get();
    if (m_strip) {
        keeper->m_strip = std::move(m_strip);
        // Moving the pointer is not enough: the strip's window is still a child of this frame and
        // must follow to the half that owns it now.
        plat::SetParent(keeper->m_strip->GetHwnd(), keeper->GetHwnd());
        keeper->UpdateLayout(false);
    }
    UpdateLayout(false);
    return newFirst ? m_first.get() : m_second.get();
}

// Gives a leaf two empty halves and a splitter. Tabs already here stay in m_strip, so Split has to
// move them afterwards.
void DockFrame::CreateSplit(bool vertical, double ratio) {
    if (!IsLeaf()) {
        return;
    }
    m_first = std::make_unique<DockFrame>(this);
    m_second = std::make_unique<DockFrame>(this);
    const plat::Rect client = IsWindow() ? plat::GetClientRect(GetHwnd()) : plat::Rect{};
    const auto place = [&](auto& splitter) {
        splitter.Create(GetHwnd(), client);
        m_first->Create(splitter.GetHwnd(), {});
        m_second->Create(splitter.GetHwnd(), {});
        splitter.SetSplitterPanes(m_first->GetHwnd(), m_second->GetHwnd());
        const plat::Rect rect = splitter.GetSplitterRect();
        if (rect.Height() == 0) {
            // Not sized yet: the first size places the bar.
            splitter.SetProportionalPos(int32_t(ratio * 10000));
        } else {
            // The bar's own width is taken off first: a width of 1000 with a bar of 4 and a ratio
            // of 0.25 gives 996 * 0.25 = 249.
            const int32_t extent = (vertical ? rect.Width() : rect.Height()) - splitter.GetBarWidth();
            splitter.SetSplitterPos(int32_t(extent * ratio));
        }
        // The share itself is kept, not the pixel it rounded to: stored and restored again it
        // would creep towards the first pane.
        splitter.SetProportionalPos(int32_t(std::lround(ratio * 10000)));
    };
    if (vertical) {
        m_vertical = std::make_unique<CVerticalDockSplitter>();
        place(*m_vertical);
    } else {
        m_horizontal = std::make_unique<CHoriziontalDockSplitter>();
        place(*m_horizontal);
    }
    UpdateLayout(false);
}

// Removes one half and lifts the content of the other into this frame, so the tree loses a level.
// Tabs from the child's strip are returned in order, their windows parked under this frame for the
// caller to place. If child is not a direct half, the list is empty and nothing changes.
std::vector<TabItem> DockFrame::RemoveChild(DockFrame* child, DockFrame*& target) {
    std::vector<TabItem> removed;
    if (IsLeaf() || (child != m_first.get() && child != m_second.get())) {
        return removed;
    }
    DockFrame* sibling = child == m_first.get() ? m_second.get() : m_first.get();
    // The sibling is deleted below and its content ends up here, so a target naming it is
    // redirected.
    if (target == sibling) {
        target = this;
    }
    if (SimpleTabControl* strip = child->m_strip.get()) {
        while (strip->GetTabCount() > 0) {
            // The item is copied before RemoveTab drops it; index 0 is taken each time because the
            // rest move down.
            removed.push_back(strip->GetTabs()[0]);
            const plat::Hwnd window = removed.back().window;
            // RemoveTab hides and detaches the window, lays out and selects what is left.
            strip->RemoveTab(0, false);
            if (window) {
                // Under this frame the window outlives the child's window, which would take its
                // own child windows along when destroyed.
                plat::SetParent(window, GetHwnd());
            }
        }
    }

    // The old halves and splitters go only once their windows are gone.
    std::unique_ptr<DockFrame> oldFirst = std::move(m_first);
    std::unique_ptr<DockFrame> oldSecond = std::move(m_second);
    std::unique_ptr<CHoriziontalDockSplitter> oldHorizontal = std::move(m_horizontal);
    std::unique_ptr<CVerticalDockSplitter> oldVertical = std::move(m_vertical);

    // The sibling is still alive, held by oldFirst or oldSecond, and the members here are empty
    // and free to take over its parts.
    m_horizontal = std::move(sibling->m_horizontal);
    m_vertical = std::move(sibling->m_vertical);
    m_first = std::move(sibling->m_first);
    m_second = std::move(sibling->m_second);
    m_strip = std::move(sibling->m_strip);
    for (DockFrame* lifted : {m_first.get(), m_second.get()}) {
        if (lifted) {
            // These frames still name the sibling as parent, which is about to be deleted.
            lifted->m_parent = this;
        }
    }
    if (const plat::Hwnd content = ContentWindow()) {
        // This has to come before the old windows are destroyed, or the lifted content would go
        // with them.
        plat::SetParent(content, GetHwnd());
    }

    for (plat::Window* old :
         {static_cast<plat::Window*>(oldHorizontal.get()), static_cast<plat::Window*>(oldVertical.get())}) {
        if (old && old->IsWindow()) {
            plat::SendMessage(old->GetHwnd(), plat::WM_CLOSE);
            plat::DestroyWindow(old->GetHwnd());
        }
    }
    for (DockFrame* old : {oldFirst.get(), oldSecond.get()}) {
        // Destroying a splitter takes the windows of its halves too, so each is checked again.
        if (old && old->IsWindow()) {
            plat::DestroyWindow(old->GetHwnd());
        }
    }
    oldFirst.reset();
    oldSecond.reset();
    oldHorizontal.reset();
    oldVertical.reset();
    UpdateLayout(false);
    return removed;
}

void DockFrame::UpdateLayout(bool refresh) {
    if (!IsWindow()) {
        return;
    }
    if (m_vertical) {
        m_vertical->GetSystemSettings(true);
    }
    if (m_horizontal) {
        m_horizontal->GetSystemSettings(true);
    }
    if (const plat::Hwnd content = ContentWindow(); plat::IsWindow(content)) {
        const plat::Rect client = plat::GetClientRect(GetHwnd());
        plat::SetWindowPos(content, {}, client.left, client.top, client.Width(), client.Height(),
                           plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
        // Sent even if the size did not change, in which case SetWindowPos causes no WM_SIZE and
        // the content would not lay itself out.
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

// Each frame that receives this message calls the method again, so the notice climbs to the root
// and on to the root's parent window.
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
    // With a strip or halves the content covers the client area, so painting here would only
    // flicker.
    if (m_strip || m_first) {
        return;
    }
    auto* dc = plat::UnpackPointer<plat::DeviceContext>(wParam);
    if (dc) {
        ColorEntry& back = AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack];
        dc->FillRect(plat::GetClientRect(GetHwnd()), back.GetBrush());
    }
}

plat::LResult DockFrame::DragSize(int32_t edge) const {
    if (m_vertical && edge == eDockEdgeRight) {
        return plat::SendMessage(m_vertical->GetHwnd(), DockDragSizeMessageId(), plat::WParam(edge));
    }
    if (m_horizontal) {
        return plat::SendMessage(m_horizontal->GetHwnd(), DockDragSizeMessageId(), plat::WParam(edge));
    }
    // A leaf, or a left/right split asked about an edge its splitter does not divide.
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    if (edge == eDockEdgeLeft || edge == eDockEdgeRight) {
        return client.Width();
    }
    if (edge == eDockEdgeTop || edge == eDockEdgeBottom) {
        return client.Height();
    }
    return 0;
}

plat::LResult DockFrame::CorrectChildFrameSize(plat::WParam wParam, plat::LParam lParam) {
    if (m_vertical) {
        return plat::SendMessage(m_vertical->GetHwnd(), DockCorrectChildFrameSizeMessageId(), wParam, lParam);
    }
    if (m_horizontal) {
        return plat::SendMessage(m_horizontal->GetHwnd(), DockCorrectChildFrameSizeMessageId(), wParam,
                                 lParam);
    }
    return 0;
}

// True means the message is finished, with result as its answer; false leaves it to further
// processing.
bool DockFrame::ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                     plat::LResult& result, uint32_t mapId) {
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
            // Returning false below lets default handling go on, from which Windows sends WM_SIZE.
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
            // Answering 0 with the rectangle unchanged makes the whole window client area.
            result = 0;
            return true;
        case plat::WM_NOTIFY:
            // Only the header is read until the code matches, since other notifications carry a
            // different structure.
            if (const auto* notify = plat::UnpackPointer<const TabDragNotify>(lParam);
                notify && notify->header.code == kTabDragNotifyCode) {
                BeginTabDrag(*notify);
                result = 0;
                return true;
            }
            return false;
        case plat::WM_MOUSEMOVE:
            if (!m_drag) return false;
            TrackTabDrag({plat::GetXLParam(lParam), plat::GetYLParam(lParam)});
            result = 0;
            return true;
        case plat::WM_LBUTTONUP:
            if (!m_drag || m_programmaticMove) return false;
            EndTabDrag();
            result = 0;
            return true;
        default:
            break;
    }
    // Registered messages start at 0xC000. Their ids come from functions at run time, so they are
    // compared one by one and cannot be switch cases.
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
            // The root posts, so the close is handled after the sending strip and frames have
            // returned; handled at once, it could delete them while their code still runs. Neither
            // wParam nor lParam may therefore point to the sender's local data.
            plat::PostMessage(UpwardTarget(), msg, wParam, lParam);
        }
        result = 0;
        return true;
    }
    if (msg == TabTooltipMessageId()) {
        // Unlike the tab messages above, this one hands the receiver's answer back down.
        result = plat::SendMessage(UpwardTarget(), msg, wParam, lParam);
        return true;
    }
    if (msg == DockUpdateOrderMessageId()) {
        NotifyUpdateOrder();
        result = 0;
        return true;
    }
    if (msg == DockDragSizeMessageId()) {
        result = DragSize(int32_t(wParam));
        return true;
    }
    if (msg == DockCorrectChildFrameSizeMessageId()) {
        result = CorrectChildFrameSize(wParam, lParam);
        return true;
    }
    return false;
}

}  // namespace vuna
