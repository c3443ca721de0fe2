#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/windows/Capture.h"
#include "platform/core/Codes.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/core/SystemMetrics.h"
#include "platform/windows/Window.h"

namespace vuna {

// The id of "CSplitterImpl::SetSplitterPos" (wParam: bar position in pixels), registered on first use.
plat::MsgId SplitterSetPosMessage();
// Inverts the rectangle with the 50 % checker over a light grey background: the ghost of a bar
// being dragged. The same call again takes it away. The context's background colour is put back.
void InvertSplitterGhostBar(plat::DeviceContext& dc, const plat::Rect& bar);
// The same on the window's surface, outside painting.
void InvertSplitterGhostBar(plat::Hwnd hwnd, const plat::Rect& bar);
// A pane slot without a window: a sunken edge (unless the splitter has a client edge of its own)
// around the work-space colour.
void PaintEmptySplitterPane(plat::DeviceContext& dc, plat::Rect pane, bool clientEdge);

// Two panes side by side (vertical) or stacked, divided by a bar the user drags. T is the final
// window class; it derives from plat::Window and from this template, and may replace any of the
// operations called through T (SetSplitterPos, UpdateSplitterLayout, GetSystemSettings,
// DrawSplitterBar, DrawSplitterPane, OnDragCaptureChanged) by declaring its own.
//
// Positions are in pixels from the left (top) edge of the splitter rectangle; -1 means none yet.
// The usable extent is the rectangle's width (height) less the bar and its edge. User-interface
// thread only.
template <class T>
class CSplitterImpl {
public:
    static constexpr int32_t SPLIT_PANE_LEFT = 0;
    static constexpr int32_t SPLIT_PANE_RIGHT = 1;
    static constexpr int32_t SPLIT_PANE_TOP = 0;
    static constexpr int32_t SPLIT_PANE_BOTTOM = 1;
    static constexpr int32_t SPLIT_PANE_NONE = -1;

    // Extended styles. Proportional: a resize keeps the bar at the same fraction of the usable
    // extent. Right-aligned: a resize keeps the second pane's size. Non-interactive: mouse and keys
    // do nothing. Fixed bar size: the bar width is not taken from the system.
    static constexpr uint32_t SPLIT_PROPORTIONAL = 0x01;
    static constexpr uint32_t SPLIT_NONINTERACTIVE = 0x02;
    static constexpr uint32_t SPLIT_RIGHTALIGNED = 0x04;
    static constexpr uint32_t SPLIT_FIXEDBARSIZE = 0x10;

    // The proportional position counts in these units of the usable extent.
    static constexpr int32_t kPropMax = 10000;
    // How far an arrow key moves the pointer while the bar is dragged.
    static constexpr int32_t kKeyStep = 10;

    explicit CSplitterImpl(bool vertical) : m_vertical(vertical) {}
    CSplitterImpl(const CSplitterImpl&) = delete;
    CSplitterImpl& operator=(const CSplitterImpl&) = delete;

    // Rectangle and position.

    // Null takes the client rectangle. The bar follows the proportional or right-aligned style.
    void SetSplitterRect(const plat::Rect* rect = nullptr, bool update = true) {
        m_splitterRect = rect ? *rect : plat::GetClientRect(Self()->GetHwnd());
        if (IsProportional()) {
            UpdateProportionalPos();
        } else if (IsRightAligned()) {
            UpdateRightAlignPos();
        }
        if (update) {
            Self()->UpdateSplitterLayout();
        }
    }
    const plat::Rect& GetSplitterRect() const { return m_splitterRect; }

    // -1 asks for the default position. The result is kept inside the rectangle with both panes at
    // least at their minimum size. Returns whether the position changed; with update a change lays
    // the panes out.
    bool SetSplitterPos(int32_t position = -1, bool update = true) {
        if (position == -1) {
            const int32_t usable = UsableExtent();
            if (m_proportionalDefault) {
                position = plat::MulDiv(m_defaultPos, std::max(usable, 0), kPropMax);
            } else if (m_defaultPos != -1) {
                position = m_defaultPos;
            } else {
                position = usable / 2;
            }
        }
        position = ClampPosition(position);
        const bool changed = m_position != position;
        m_position = position;
        if (m_updateProportionalPos) {
            StoreProportionalPos();
        } else {
            m_updateProportionalPos = true;
        }
        if (update && changed) {
            Self()->UpdateSplitterLayout();
        }
        return changed;
    }
    int32_t GetSplitterPos() const { return m_position; }

    // In units of kPropMax of the usable extent (proportional style) or the second pane's extent
    // (right-aligned style); applied at the next resize. Owners set it before the window has a size.
    void SetProportionalPos(int32_t value) { m_proportionalPos = value; }
    int32_t GetProportionalPos() const { return m_proportionalPos; }

    // A default of -1 is the middle. proportional: the default counts in units of kPropMax.
    void SetSplitterDefaultPos(int32_t position, bool proportional = false) {
        m_proportionalDefault = proportional && position != -1;
        m_defaultPos = m_proportionalDefault ? std::clamp(position, 0, kPropMax) : position;
    }
    int32_t GetSplitterDefaultPos() const { return m_defaultPos; }

    // Panes.

    bool SetSplitterPane(int32_t pane, plat::Hwnd window, bool update = true) {
        if (pane != SPLIT_PANE_LEFT && pane != SPLIT_PANE_RIGHT) {
            return false;
        }
        m_panes[pane] = window;
        if (update) {
            Self()->UpdateSplitterLayout();
        }
        return true;
    }
    void SetSplitterPanes(plat::Hwnd first, plat::Hwnd second, bool update = true) {
        m_panes[SPLIT_PANE_LEFT] = first;
        m_panes[SPLIT_PANE_RIGHT] = second;
        if (update) {
            Self()->UpdateSplitterLayout();
        }
    }
    plat::Hwnd GetSplitterPane(int32_t pane) const {
        return pane == SPLIT_PANE_LEFT || pane == SPLIT_PANE_RIGHT ? m_panes[pane] : plat::Hwnd();
    }

    // SPLIT_PANE_NONE shows both panes; otherwise only that one, which also becomes the default
    // active pane. False for another number.
    bool SetSinglePaneMode(int32_t pane = SPLIT_PANE_NONE) {
        if (pane != SPLIT_PANE_NONE && pane != SPLIT_PANE_LEFT && pane != SPLIT_PANE_RIGHT) {
            return false;
        }
        if (pane != SPLIT_PANE_NONE) {
            if (!plat::IsWindowVisible(m_panes[pane])) {
                plat::ShowWindow(m_panes[pane], plat::SW_SHOW);
            }
            plat::ShowWindow(m_panes[1 - pane], plat::SW_HIDE);
            m_defaultActivePane = pane;
        } else if (m_singlePane != SPLIT_PANE_NONE) {
            plat::ShowWindow(m_panes[1 - m_singlePane], plat::SW_SHOW);
        }
        m_singlePane = pane;
        Self()->UpdateSplitterLayout();
        return true;
    }
    int32_t GetSinglePaneMode() const { return m_singlePane; }

    // The pane that gets the focus when the splitter gets it (-1 none).
    bool SetDefaultActivePane(int32_t pane) {
        if (pane != SPLIT_PANE_NONE && pane != SPLIT_PANE_LEFT && pane != SPLIT_PANE_RIGHT) {
            return false;
        }
        m_defaultActivePane = pane;
        return true;
    }
    int32_t GetDefaultActivePane() const { return m_defaultActivePane; }

    // mask 0 replaces the whole style. Returns the previous style.
    uint32_t SetSplitterExtendedStyle(uint32_t style, uint32_t mask = 0) {
        const uint32_t previous = m_extendedStyle;
        m_extendedStyle = mask == 0 ? style : (m_extendedStyle & ~mask) | (style & mask);
        return previous;
    }
    uint32_t GetSplitterExtendedStyle() const { return m_extendedStyle; }

    // Another splitter whose bar follows this one's while both have the same client width.
    void SetSplitterPartner(plat::Hwnd partner) { m_partner = partner; }
    plat::Hwnd GetSplitterPartner() const { return m_partner; }

    bool IsVertical() const { return m_vertical; }
    bool IsDragging() const { return m_dragStart != -1; }
    int32_t GetBarWidth() const { return m_barWidth; }
    int32_t GetMinPaneSize() const { return m_minPaneSize; }

    // Geometry, in client coordinates.

    bool GetSplitterBarRect(plat::Rect* rect) const {
        if (m_position == -1) {
            return false;
        }
        const plat::Rect& r = m_splitterRect;
        const int32_t lead = (m_vertical ? r.left : r.top) + m_position;
        const int32_t trail = lead + m_barWidth + m_barEdge;
        *rect =
            m_vertical ? plat::Rect{lead, r.top, trail, r.bottom} : plat::Rect{r.left, lead, r.right, trail};
        return true;
    }

    // False for a pane that is not shown and while both are shown without a position. A pane
    // never gets a negative size, however small the rectangle.
    bool GetSplitterPaneRect(int32_t pane, plat::Rect* rect) const {
        const plat::Rect& r = m_splitterRect;
        if (m_singlePane != SPLIT_PANE_NONE) {
            if (pane != m_singlePane) {
                return false;
            }
            *rect = r;
        } else if (m_position == -1) {
            return false;
        } else if (pane == SPLIT_PANE_LEFT) {
            *rect = m_vertical ? plat::Rect{r.left, r.top, r.left + m_position, r.bottom}
                               : plat::Rect{r.left, r.top, r.right, r.top + m_position};
        } else if (pane == SPLIT_PANE_RIGHT) {
            const int32_t after = m_position + m_barWidth + m_barEdge;
            *rect = m_vertical ? plat::Rect{r.left + after, r.top, r.right, r.bottom}
                               : plat::Rect{r.left, r.top + after, r.right, r.bottom};
        } else {
            return false;
        }
        rect->right = std::max(rect->right, rect->left);
        rect->bottom = std::max(rect->bottom, rect->top);
        return true;
    }

    bool IsOverSplitterRect(int32_t x, int32_t y) const {
        const plat::Rect& r = m_splitterRect;
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    }
    bool IsOverSplitterBar(int32_t x, int32_t y) const {
        if (m_singlePane != SPLIT_PANE_NONE || m_position == -1 || !IsOverSplitterRect(x, y)) {
            return false;
        }
        const int32_t xy = m_vertical ? x : y;
        const int32_t lead = (m_vertical ? m_splitterRect.left : m_splitterRect.top) + m_position;
        return xy >= lead && xy < lead + m_barWidth + m_barEdge;
    }

    // Operations T may replace.

    // The minimum pane size and the bar edge follow the system's edge size; a splitter with a
    // client edge of its own puts the edges on the bar instead.
    void GetSystemSettings(bool update) {
        const int32_t edge = plat::GetSystemMetrics(m_vertical ? plat::SM_CXEDGE : plat::SM_CYEDGE);
        if (HasClientEdge()) {
            m_barEdge = 2 * edge;
            m_minPaneSize = 0;
        } else {
            m_barEdge = 0;
            m_minPaneSize = 2 * edge;
        }
        // Windows here always follow a drag as it happens.
        m_fullDrag = true;
        if (update) {
            Self()->UpdateSplitterLayout();
        }
    }

    // Moves the panes to their rectangles (with the partner's bar first, when it has our width).
    void UpdateSplitterLayout() {
        const plat::Hwnd hwnd = Self()->GetHwnd();
        if (m_singlePane == SPLIT_PANE_NONE && m_position == -1) {
            return;
        }
        if (m_partner && !s_partnerUpdate &&
            plat::GetClientRect(m_partner).Width() == plat::GetClientRect(hwnd).Width()) {
            s_partnerUpdate = true;
            plat::SendMessage(m_partner, SplitterSetPosMessage(), plat::WParam(intptr_t(m_position)), 0);
            s_partnerUpdate = false;
        }
        plat::Rect rect;
        if (m_singlePane == SPLIT_PANE_NONE) {
            if (GetSplitterBarRect(&rect)) {
                plat::InvalidateRect(hwnd, &rect, false);
            }
            for (int32_t pane = 0; pane < 2; ++pane) {
                PlacePane(pane);
            }
        } else {
            PlacePane(m_singlePane);
        }
    }

    void DrawSplitterBar(plat::DeviceContext& dc) {
        plat::Rect rect;
        if (GetSplitterBarRect(&rect)) {
            dc.FillSolidRect(rect, plat::GetSysColor(plat::COLOR_3DFACE));
        }
    }
    void DrawSplitterPane(plat::DeviceContext& dc, int32_t pane) {
        plat::Rect rect;
        if (GetSplitterPaneRect(pane, &rect)) {
            PaintEmptySplitterPane(dc, rect, HasClientEdge());
        }
    }

    // The end of a drag, however the capture went: the ghost goes, a pending position is
    // committed, the panes draw again and the focus returns.
    void OnDragCaptureChanged() {
        const plat::Hwnd hwnd = Self()->GetHwnd();
        HideGhostBar();
        if (m_newPosition != -1 && (!m_fullDrag || m_position != m_newPosition)) {
            CommitPosition(m_newPosition);
            Self()->UpdateSplitterLayout();
            ReleaseDragCapture();
            plat::UpdateWindow(hwnd);
        }
        m_newPosition = -1;
        ReleaseDragCapture();
        if (m_focusSave && plat::IsWindow(m_focusSave)) {
            plat::SetFocus(m_focusSave);
        }
        m_focusSave = {};
    }

    // Lets the panes draw again and gives the mouse back, but only while this window holds it: a
    // capture another window has taken by now stays with that window.
    void ReleaseDragCapture() {
        if (m_redrawFrozen) {
            m_redrawFrozen = false;
            SendToPanes(plat::WM_SETREDRAW, 1);
        }
        const plat::Hwnd hwnd = Self()->GetHwnd();
        if (hwnd && plat::GetCapture() == hwnd) {
            plat::ReleaseCapture();
        }
    }

    // Shows the ghost over the bar, or takes the one shown away.
    void DrawGhostBar() {
        if (m_ghostShown) {
            HideGhostBar();
            return;
        }
        if (GetSplitterBarRect(&m_ghostRect)) {
            InvertSplitterGhostBar(Self()->GetHwnd(), m_ghostRect);
            m_ghostShown = true;
        }
    }
    bool IsGhostBarShown() const { return m_ghostShown; }

    // The messages of the splitter itself; true when answered.
    bool ProcessSplitterMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                plat::LResult& result) {
        switch (msg) {
            case plat::WM_CREATE:
                Self()->GetSystemSettings(false);
                m_cursor = plat::LoadCursor(m_vertical ? plat::IDC_SIZEWE : plat::IDC_SIZENS);
                result = 0;
                return true;
            case plat::WM_PAINT:
                OnPaint(hwnd, nullptr);
                result = 0;
                return true;
            case kPrintClient:
                if (wParam != 0) {
                    OnPaint(hwnd, reinterpret_cast<plat::DeviceContext*>(wParam));
                }
                result = 0;
                return true;
            case plat::WM_SETTINGCHANGE:
                Self()->GetSystemSettings(true);
                return false;
            case plat::WM_SETFOCUS:
                OnSetFocus(hwnd);
                return false;
            case plat::WM_MOUSEACTIVATE:
                result = OnMouseActivate(hwnd, msg, wParam, lParam);
                return true;
            case plat::WM_CAPTURECHANGED:
                Self()->OnDragCaptureChanged();
                m_dragStart = -1;
                result = 0;
                return true;
            default:
                break;
        }
        if (!IsInteractive()) {
            return false;
        }
        const plat::Point p = plat::UnpackPoint(lParam);
        switch (msg) {
            case plat::WM_SETCURSOR:
                if (plat::Hwnd::FromParam(wParam) == hwnd &&
                    plat::LoWord(uintptr_t(lParam)) == plat::HTCLIENT) {
                    const plat::Point at = plat::ScreenToClient(hwnd, plat::GetCursorPos());
                    if (IsOverSplitterBar(at.x, at.y)) {
                        plat::SetCursor(m_cursor);
                        result = 1;
                        return true;
                    }
                }
                return false;
            case plat::WM_MOUSEMOVE:
                if (plat::GetCapture() != hwnd) {
                    if (IsOverSplitterBar(p.x, p.y)) {
                        plat::SetCursor(m_cursor);
                    }
                    return false;
                }
                OnDragMove(hwnd, p);
                result = 0;
                return true;
            case plat::WM_LBUTTONDOWN:
                OnLeftButtonDown(hwnd, p);
                result = 0;
                return true;
            case plat::WM_LBUTTONUP:
                if (plat::GetCapture() == hwnd) {
                    m_newPosition = m_position;
                    ReleaseDragCapture();
                    m_dragStart = -1;
                }
                result = 0;
                return true;
            case plat::WM_LBUTTONDBLCLK:
                if (IsOverSplitterBar(p.x, p.y)) {
                    Self()->SetSplitterPos(-1, true);
                }
                result = 0;
                return true;
            case plat::WM_KEYDOWN:
                if (plat::GetCapture() != hwnd) {
                    return false;
                }
                OnDragKey(hwnd, uint32_t(wParam));
                result = 0;
                return true;
            default:
                return false;
        }
    }

protected:
    // Not one of the layer's messages; a caller that prints the splitter into its own context sends it.
    static constexpr plat::MsgId kPrintClient = 0x0318;

    T* Self() { return static_cast<T*>(this); }
    const T* Self() const { return static_cast<const T*>(this); }

    bool IsProportional() const { return (m_extendedStyle & SPLIT_PROPORTIONAL) != 0; }
    bool IsRightAligned() const { return (m_extendedStyle & SPLIT_RIGHTALIGNED) != 0; }
    bool IsInteractive() const { return (m_extendedStyle & SPLIT_NONINTERACTIVE) == 0; }
    bool HasClientEdge() const {
        return (uint32_t(plat::GetWindowLong(Self()->GetHwnd(), plat::GWL_EXSTYLE)) &
                plat::WS_EX_CLIENTEDGE) != 0;
    }

    int32_t TotalExtent() const { return m_vertical ? m_splitterRect.Width() : m_splitterRect.Height(); }
    int32_t UsableExtent() const { return TotalExtent() - m_barWidth - m_barEdge; }

    // Both panes at least at their minimum where the rectangle allows it, and never a negative
    // position (-1 would mean none), however small the rectangle.
    int32_t ClampPosition(int32_t position) const {
        const int32_t upper = TotalExtent() - m_barWidth - m_barEdge - m_minPaneSize;
        if (position < m_minPaneSize + m_barEdge) {
            position = m_minPaneSize + m_barEdge;
        } else if (position > upper) {
            position = upper;
        }
        return std::max(position, 0);
    }

    void StoreProportionalPos() {
        const int32_t usable = UsableExtent();
        if (IsProportional()) {
            m_proportionalPos = usable > 0 ? plat::MulDiv(m_position, kPropMax, usable) : 0;
        } else if (IsRightAligned()) {
            m_proportionalPos = usable > 0 ? usable - m_position : 0;
        }
    }
    // A resize keeps the proportional position as it is.
    void UpdateProportionalPos() {
        const int32_t usable = UsableExtent();
        if (usable > 0) {
            m_updateProportionalPos = false;
            Self()->SetSplitterPos(plat::MulDiv(m_proportionalPos, usable, kPropMax), false);
        }
    }
    void UpdateRightAlignPos() {
        const int32_t usable = UsableExtent();
        if (usable > 0) {
            m_updateProportionalPos = false;
            Self()->SetSplitterPos(usable - m_proportionalPos, false);
        }
    }

    // The end of a drag puts the bar where it was asked to go; the proportional position follows,
    // so that a bar put back by Escape stays put back after the next resize.
    void CommitPosition(int32_t position) {
        m_position = position;
        StoreProportionalPos();
    }

    void PlacePane(int32_t pane) {
        plat::Rect rect;
        if (!GetSplitterPaneRect(pane, &rect)) {
            return;
        }
        if (plat::IsWindow(m_panes[pane])) {
            plat::SetWindowPos(m_panes[pane], {}, rect.left, rect.top, rect.Width(), rect.Height(),
                               plat::SWP_NOZORDER);
        } else {
            plat::InvalidateRect(Self()->GetHwnd(), &rect, false);
        }
    }

    void SendToPanes(plat::MsgId msg, plat::WParam wParam) {
        for (const plat::Hwnd pane : m_panes) {
            if (plat::IsWindow(pane)) {
                plat::SendMessage(pane, msg, wParam, 0);
            }
        }
    }

    void HideGhostBar() {
        if (m_ghostShown) {
            InvertSplitterGhostBar(Self()->GetHwnd(), m_ghostRect);
            m_ghostShown = false;
        }
    }

    void DrawSplitter(plat::DeviceContext& dc) {
        if (m_singlePane == SPLIT_PANE_NONE && m_position == -1) {
            return;
        }
        if (m_singlePane == SPLIT_PANE_NONE) {
            Self()->DrawSplitterBar(dc);
            for (int32_t pane = 0; pane < 2; ++pane) {
                if (!plat::IsWindow(m_panes[pane])) {
                    Self()->DrawSplitterPane(dc, pane);
                }
            }
        } else if (!plat::IsWindow(m_panes[m_singlePane])) {
            Self()->DrawSplitterPane(dc, m_singlePane);
        }
    }

    void OnPaint(plat::Hwnd hwnd, plat::DeviceContext* into) {
        if (m_singlePane == SPLIT_PANE_NONE && m_position == -1) {
            Self()->SetSplitterPos(-1, true);
        }
        if (into) {
            DrawSplitter(*into);
            return;
        }
        plat::PaintStruct ps;
        if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
            DrawSplitter(*dc);
            // Where the paint covered a ghost, it goes back; the context is clipped to exactly that.
            if (m_ghostShown) {
                InvertSplitterGhostBar(*dc, m_ghostRect);
            }
            plat::EndPaint(hwnd, &ps);
        }
    }

    void OnSetFocus(plat::Hwnd hwnd) {
        if (plat::GetCapture() == hwnd) {
            return;
        }
        if (m_singlePane != SPLIT_PANE_NONE) {
            if (plat::IsWindow(m_panes[m_singlePane])) {
                plat::SetFocus(m_panes[m_singlePane]);
            }
        } else if (m_defaultActivePane != SPLIT_PANE_NONE && plat::IsWindow(m_panes[m_defaultActivePane])) {
            plat::SetFocus(m_panes[m_defaultActivePane]);
        }
    }

    plat::LResult OnMouseActivate(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                  plat::LParam lParam) {
        constexpr plat::LResult kActivate = 1;
        constexpr plat::LResult kActivateAndEat = 2;
        plat::LResult answer = Self()->DefWindowProc(msg, wParam, lParam);
        // The layer leaves the message unanswered; the system's default is to activate.
        if (answer == 0) {
            answer = kActivate;
        }
        if (answer == kActivate || answer == kActivateAndEat) {
            const plat::Point at = plat::ScreenToClient(hwnd, plat::GetCursorPos());
            for (int32_t pane = 0; pane < 2; ++pane) {
                plat::Rect rect;
                if (GetSplitterPaneRect(pane, &rect) && rect.Contains(at)) {
                    m_defaultActivePane = pane;
                    break;
                }
            }
        }
        return answer;
    }

    void OnLeftButtonDown(plat::Hwnd hwnd, plat::Point p) {
        const bool captured = plat::GetCapture() == hwnd;
        if (!captured && IsOverSplitterBar(p.x, p.y)) {
            m_newPosition = m_position;
            m_dragStart = m_position;
            // Panes that cannot follow the bar keep their picture until it is dropped.
            if (!m_fullDrag) {
                m_redrawFrozen = true;
                SendToPanes(plat::WM_SETREDRAW, 0);
            }
            plat::SetCapture(hwnd);
            m_focusSave = plat::SetFocus(hwnd);
            plat::SetCursor(m_cursor);
            if (!m_fullDrag) {
                DrawGhostBar();
            }
            m_dragOffset = (m_vertical ? p.x - m_splitterRect.left : p.y - m_splitterRect.top) - m_position;
        } else if (captured && !IsOverSplitterBar(p.x, p.y)) {
            ReleaseDragCapture();
        }
    }

    void OnDragMove(plat::Hwnd hwnd, plat::Point p) {
        int32_t wanted = (m_vertical ? p.x - m_splitterRect.left : p.y - m_splitterRect.top) - m_dragOffset;
        // -1 would ask for the default position.
        if (wanted == -1) {
            wanted = -2;
        }
        if (wanted == m_position) {
            return;
        }
        if (m_fullDrag) {
            if (Self()->SetSplitterPos(wanted, true)) {
                plat::UpdateWindow(hwnd);
            }
        } else {
            DrawGhostBar();
            Self()->SetSplitterPos(wanted, false);
            DrawGhostBar();
        }
    }

    void OnDragKey(plat::Hwnd hwnd, uint32_t key) {
        switch (key) {
            case plat::VK_RETURN:
                m_newPosition = m_position;
                ReleaseDragCapture();
                return;
            case plat::VK_ESCAPE:
                ReleaseDragCapture();
                return;
            default:
                break;
        }
        const bool along = m_vertical ? key == plat::VK_LEFT || key == plat::VK_RIGHT
                                      : key == plat::VK_UP || key == plat::VK_DOWN;
        if (!along) {
            return;
        }
        const bool back = key == plat::VK_LEFT || key == plat::VK_UP;
        const int32_t target = ClampPosition(m_position + (back ? -kKeyStep : kKeyStep));
        plat::Point pointer = plat::GetCursorPos();
        (m_vertical ? pointer.x : pointer.y) += target - m_position;
        plat::SetCursorPos(pointer);
        // Placing the pointer sends no mouse event here; the drag follows it as it would a hand.
        plat::SendMessage(hwnd, plat::WM_MOUSEMOVE, plat::MK_LBUTTON,
                          plat::PackPoint(plat::ScreenToClient(hwnd, pointer)));
    }

    plat::Hwnd m_panes[2];
    plat::Rect m_splitterRect;
    int32_t m_position = -1;
    // The position a drag commits when the capture ends; -1 none.
    int32_t m_newPosition = -1;
    plat::Hwnd m_focusSave;
    int32_t m_defaultActivePane = SPLIT_PANE_NONE;
    int32_t m_barWidth = 4;
    plat::HCursor m_cursor = 0;
    int32_t m_minPaneSize = 0;
    int32_t m_barEdge = 0;
    // Pointer distance from the bar's leading edge at the press.
    int32_t m_dragOffset = 0;
    int32_t m_proportionalPos = 0;
    bool m_vertical;
    // WM_SETREDRAW FALSE went to the panes for the drag.
    bool m_redrawFrozen = false;
    bool m_fullDrag = true;
    bool m_updateProportionalPos = true;
    bool m_proportionalDefault = false;
    uint32_t m_extendedStyle = SPLIT_PROPORTIONAL | SPLIT_FIXEDBARSIZE;
    int32_t m_singlePane = SPLIT_PANE_NONE;
    int32_t m_defaultPos = -1;
    // Bar position when the drag began; -1 while no drag runs.
    int32_t m_dragStart = -1;
    plat::Hwnd m_partner;
    // Where the ghost stands while it is shown, so that it is taken away there whatever moved since.
    bool m_ghostShown = false;
    plat::Rect m_ghostRect;

private:
    // Set while a splitter of this class moves its partner's bar, so that the partner does not
    // send the position back.
    static inline bool s_partnerUpdate = false;
};

}  // namespace vuna
