#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/docking/TabItem.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/TitleTip.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// The tab strip of a leaf dock frame: a bar of tabs along its top (or bottom) edge, the window of
// the active tab in the rest of its client area, the other tabs' windows hidden. A single row that
// does not fit scrolls; with the appearance manager's multi-row setting the tabs wrap instead.
// It reports the user's actions to its parent (the leaf frame) with the messages of DockMessages.h
// and answers "SimpleTabControl::SetText", "SimpleTabControl::SetImage" and
// "SimpleTabControl::GetImageCount", with which a view shows its state on its tab.
class SimpleTabControl : public plat::Window {
public:
    static constexpr uint32_t kWindowStyle =
        plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;
    // Timers of the strip window.
    static constexpr uintptr_t kFocusTimer = 0;
    static constexpr uintptr_t kScrollLeftTimer = 1;
    static constexpr uintptr_t kScrollRightTimer = 2;
    static constexpr uintptr_t kTipTimer = 3;
    static constexpr uint32_t kFocusPeriodMs = 120;
    static constexpr uint32_t kScrollPeriodMs = 20;
    static constexpr uint32_t kTipDelayMs = 200;
    // Ticks a scroll button is held before it repeats.
    static constexpr int32_t kScrollRepeatTicks = 20;
    // A press and a move later than this start a tab drag.
    static constexpr uint32_t kDragDelayMs = 150;
    // Icon resource of the tab tip.
    static constexpr uint32_t kTipIcon = 10138;

    // Ids of the two scroll buttons.
    static constexpr int32_t kScrollLeftButton = 1;
    static constexpr int32_t kScrollRightButton = 2;

    struct ScrollButton {
        plat::Rect rect;
        int32_t id = 0;
    };

    explicit SimpleTabControl(bool tabsAtBottom = false);
    // The tabs' windows are not destroyed here: those still in the strip are hidden and detached.
    ~SimpleTabControl() override;

    // A child of the leaf frame.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect = {}, uint32_t style = kWindowStyle);

    // A position of -1 or past the end appends. The window becomes a child of the strip and the
    // new tab is selected. Returns the tab count minus one.
    int32_t InsertTab(std::u16string_view text, plat::Hwnd window, const std::vector<int32_t>& images,
                      int32_t position, bool closable);
    // The same with one image (-1 none).
    int32_t AddTab(std::u16string_view text, plat::Hwnd window, int32_t image, int32_t position,
                   bool closable);
    // With destroy the tab's window is closed and destroyed, else detached (no parent). Selects the
    // tab now at the index, or the last one. False for an index out of range.
    bool RemoveTab(int32_t index, bool destroy);
    // An index out of range selects none. The active tab's window gets the focus in every case.
    void SelectTab(int32_t index);
    // Hides the active tab's window; no tab is active afterwards.
    void HideActive();
    // Moves the active tab's window to the client area beside the bar.
    void PositionActiveWindow();
    void ShowTabs(bool show);

    // The first tab whose window is the window or one of its ancestors; -1 when none.
    int32_t FindTab(plat::Hwnd window) const;
    // One of the tabs carries exactly this window.
    bool HoldsWindow(plat::Hwnd window) const;
    plat::Hwnd GetActiveWindow() const;
    // The first tab whose scrolled rectangle holds the client point; -1 when none.
    int32_t HitTest(plat::Point point) const;
    // The point lies in the tab's close square (the square at the right end of its scrolled
    // rectangle); false for an index out of range.
    bool HitTestClose(plat::Point point, int32_t index) const;

    // Metrics when invalid, layout, placement, active tab scrolled into view, repaint.
    void Relayout();
    // Reads the metrics from the appearance manager; only while invalid unless forced.
    void UpdateMetrics(bool force);
    // The tab rectangles, the bar, the rows and the scroll area.
    void CalcLayout();
    // Moves a tab to another place (-1 or past the end: the last) and selects it there.
    void MoveTab(int32_t from, int32_t to);
    // Exchanges a tab with a tab of another strip (an index past this strip's end means its last
    // tab); each window moves to its new strip and shows when it is that strip's active tab.
    void SwapTab(int32_t index, SimpleTabControl* other, int32_t otherIndex);
    // The focus look follows whether the keyboard focus is inside the active tab's window; when
    // it comes on the parent hears "MainFrame::UpdateChildFocus".
    void UpdateFocusLook();
    bool GetFocusLook() const { return m_focusedLook; }
    int32_t GetHotClose() const { return m_hotClose; }
    // The tab whose tip delay runs; -1 none.
    int32_t GetTipPending() const { return m_tipPending; }
    // The title tip and what it shows (empty while hidden).
    CTitleTip& GetTitleTip() { return m_tip; }
    const std::u16string& GetTipText() const { return m_tipText; }
    const std::u16string& GetTipTitle() const { return m_tipTitle; }
    // Scrolls a single row so that the tab is in view.
    void EnsureVisible(int32_t index);
    void ScrollLeft();
    void ScrollRight();

    int32_t GetTabCount() const { return int32_t(m_tabs.size()); }
    const std::vector<TabItem>& GetTabs() const { return m_tabs; }
    // Null for an index out of range.
    const TabItem* GetTab(int32_t index) const;
    int32_t GetActiveIndex() const { return m_active; }
    bool GetTabsAtBottom() const { return m_tabsAtBottom; }
    bool GetShowTabs() const { return m_showTabs; }
    const plat::Rect& GetBarRect() const { return m_barRect; }
    const plat::Rect& GetScrollArea() const { return m_scrollArea; }
    const std::vector<ScrollButton>& GetScrollButtons() const { return m_scrollButtons; }
    int32_t GetScrollOffset() const { return m_scrollOffset; }
    int32_t GetMaxScrollOffset() const { return m_maxScrollOffset; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetRowHeight() const { return m_rowHeight; }
    int32_t GetMargin() const { return m_margin; }
    // The client rectangle without the bar: where the active tab's window goes.
    plat::Rect GetWindowArea() const;
    // A tab's rectangle moved by the scroll offset; empty for an index out of range.
    plat::Rect GetScrolledRect(int32_t index) const;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

protected:
    void DoPaint(plat::DeviceContext& dc);
    void DrawTabs(plat::DeviceContext& dc);
    void DrawScrollArrows(plat::DeviceContext& dc);

private:
    int32_t TabWidth(plat::DeviceContext& dc, const TabItem& tab) const;
    plat::Rect CloseSquare(int32_t index) const;
    void InvalidateTab(int32_t index);
    void InvalidateBar();
    void OnSize();
    void OnLeftButtonDown(plat::Point point);
    void OnLeftButtonUp(plat::Point point);
    void OnMouseMove(plat::Point point);
    void OnMouseLeave();
    void OnDoubleClick(plat::Point point);
    void OnRightButtonDown(plat::Point point);
    void OnTimer(uintptr_t id);
    void ShowTip();
    void HideTip();
    void StartDrag();
    void TrackLeave();
    void InvalidateCloseButton(int32_t index);
    // Sends a message with the screen point and the tab's window to the parent.
    void SendPointMessage(plat::MsgId msg, plat::Point client, int32_t index);
    // Tabs whose window died since the last layout are dropped; true when one was.
    bool DropDeadTabs();
    bool HandleTabMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result);

    int32_t m_tipPending = -1;
    int32_t m_hotClose = -1;
    bool m_tracking = false;
    plat::Hwnd m_hoveredWindow;
    bool m_focusedLook = false;
    int32_t m_leftScrollCount = 0;
    int32_t m_rightScrollCount = 0;
    std::vector<TabItem> m_tabs;
    int32_t m_active = -1;
    int32_t m_scrollOffset = 0;
    int32_t m_maxScrollOffset = 0;
    int32_t m_totalWidth = 0;
    int32_t m_rows = 1;
    bool m_multiRow = false;
    bool m_tabsAtBottom = false;
    plat::Rect m_barRect;
    plat::Rect m_scrollArea;
    std::vector<ScrollButton> m_scrollButtons;
    bool m_metricsValid = false;
    bool m_showTabs = true;
    int32_t m_iconWidth = 0;
    int32_t m_scrollButtonWidth = 0;
    int32_t m_rowHeight = 0;
    int32_t m_margin = 0;
    int32_t m_imageGap = 0;
    bool m_dragArmed = false;
    bool m_closePressed = false;
    uint32_t m_pressTime = 0;
    int32_t m_pressedIndex = 0;
    plat::Point m_pressPoint;

    // The title tip, with the text, title and point it was last shown with.
    CTitleTip m_tip;
    std::u16string m_tipText;
    std::u16string m_tipTitle;
    plat::Point m_tipPoint;
};

}  // namespace vuna
