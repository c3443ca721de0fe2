#pragma once

#include <algorithm>
#include <cstdint>

#include "app/frame/docking/DockMessages.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/CustomColorSplitter.h"
#include "toolkit/RedrawLock.h"

namespace vuna {

// The splitter between the two halves of a split dock frame. Nested dock frames negotiate sizes
// through it: during a drag the bar stops where a pane beside it has no room left
// ("CDockSplitterImpl::DragSizeMessage"), and at the drop only the two leaves that touch the bar
// change size; every other pane of the nested splits keeps its own
// ("CDockSplitterImpl::CorrectChildFrameSize").
template <class T, bool t_vertical>
class CDockSplitterImpl : public CCustomColorSplitter<T, t_vertical> {
    using Base = CCustomColorSplitter<T, t_vertical>;
    using Impl = CSplitterImpl<T>;

public:
    // The edges of a pane that face the bar.
    static constexpr int32_t kNearEdge = t_vertical ? eDockEdgeLeft : eDockEdgeTop;
    static constexpr int32_t kFarEdge = t_vertical ? eDockEdgeRight : eDockEdgeBottom;

    // While a drag runs the bar stays between drag start - a and drag start + b, where a is how far
    // the first pane's far edge and b how far the second pane's near edge may move inward.
    bool SetSplitterPos(int32_t position = -1, bool update = true) {
        if (this->m_dragStart != -1 && position != -1) {
            const int32_t a = Ask(this->m_panes[0], kFarEdge);
            const int32_t b = Ask(this->m_panes[1], kNearEdge);
            position = std::clamp(position, this->m_dragStart - a, this->m_dragStart + std::max(b, 0));
        }
        return Impl::SetSplitterPos(position, update);
    }

    // The travel d of the bar goes to both panes before the drop lays them out, so that nested
    // splitters keep the panes away from the bar at their size. A cancelled drag (Escape) moves
    // nothing: the bar returns to its start and the panes are told a travel of 0.
    void OnDragCaptureChanged() {
        const plat::Hwnd hwnd = this->Self()->GetHwnd();
        const int32_t start = this->m_dragStart;
        const int32_t end = this->m_newPosition != -1 ? this->m_newPosition : this->m_position;
        const int32_t d = start == -1 ? 0 : end - start;
        RedrawLock first, second;
        if (start != -1) {
            BeginRedrawLock(first, this->m_panes[0], false, false, false);
            BeginRedrawLock(second, this->m_panes[1], false, false, false);
            plat::SendMessage(this->m_panes[1], DockCorrectChildFrameSizeMessageId(), plat::WParam(kNearEdge),
                              plat::LParam(d));
            plat::SendMessage(this->m_panes[0], DockCorrectChildFrameSizeMessageId(), plat::WParam(kFarEdge),
                              plat::LParam(d));
        }
        Impl::OnDragCaptureChanged();
        if (start != -1) {
            EndRedrawLock(second);
            EndRedrawLock(first);
            plat::RedrawWindow(hwnd, nullptr, plat::RDW_INVALIDATE | plat::RDW_ALLCHILDREN);
        }
    }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId == 0 && msg == DockDragSizeMessageId()) {
            result = DragSize(hwnd, int32_t(wParam));
            return true;
        }
        if (mapId == 0 && msg == DockCorrectChildFrameSizeMessageId()) {
            CorrectChildFrameSize(hwnd, int32_t(wParam), int32_t(intptr_t(lParam)));
            result = 0;
            return true;
        }
        return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

private:
    static int32_t Ask(plat::Hwnd pane, int32_t edge) {
        return plat::IsWindow(pane)
                   ? int32_t(plat::SendMessage(pane, DockDragSizeMessageId(), plat::WParam(edge)))
                   : 0;
    }

    // Edges across the bar's direction are the pane's own business; edges along it are this
    // splitter's whole width or height.
    plat::LResult DragSize(plat::Hwnd hwnd, int32_t edge) const {
        const plat::Rect client = plat::GetClientRect(hwnd);
        if (edge == kNearEdge || edge == kFarEdge) {
            // The pane at that edge gives what it can, but no more than this splitter lets it
            // shrink: the bar keeps the pane at its minimum size, and a drag that went further
            // would leave the panes and the bar out of step.
            const int32_t pane = edge == kNearEdge ? 0 : 1;
            plat::Rect rect;
            const int32_t extent =
                this->GetSplitterPaneRect(pane, &rect) ? (t_vertical ? rect.Width() : rect.Height()) : 0;
            return std::min(Ask(this->m_panes[pane], edge), std::max(extent - this->m_minPaneSize, 0));
        }
        if (edge == eDockEdgeLeft || edge == eDockEdgeRight) {
            return client.Width();
        }
        if (edge == eDockEdgeTop || edge == eDockEdgeBottom) {
            return client.Height();
        }
        return 0;
    }

    // The edge moves inward by d: the pane that touches it absorbs the change, the other keeps its
    // size.
    void CorrectChildFrameSize(plat::Hwnd hwnd, int32_t edge, int32_t d) {
        if (edge != kNearEdge && edge != kFarEdge) {
            return;
        }
        const plat::Rect client = plat::GetClientRect(hwnd);
        const int32_t position = this->m_position;
        const bool atNear = edge == kNearEdge;
        plat::SendMessage(this->m_panes[atNear ? 0 : 1], DockCorrectChildFrameSizeMessageId(),
                          plat::WParam(edge), plat::LParam(d));
        const int32_t change = atNear ? -d : d;
        const int32_t width = t_vertical ? std::max(client.Width() + change, 0) : client.Width();
        const int32_t height = t_vertical ? client.Height() : std::max(client.Height() + change, 0);
        plat::SetWindowPos(hwnd, {}, 0, 0, width, height, plat::SWP_NOZORDER);
        this->Self()->SetSplitterPos(atNear ? std::max(0, position - d) : position, true);
    }
};

}  // namespace vuna
