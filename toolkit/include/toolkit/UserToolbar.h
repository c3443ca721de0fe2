#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"
#include "toolkit/CtlColored.h"
#include "toolkit/SuggestControl.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/ToolbarEditControl.h"
#include "toolkit/ToolbarItem.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// The colour with the deltas added to its red, green and blue bytes; when a sum passes 255 all
// three are scaled down by 255 / the largest one.
plat::ColorRef AddColourComponents(plat::ColorRef colour, int32_t dr, int32_t dg, int32_t db);

// The program's owner-drawn tool bar: flat items in the bar colours, tooltips from the string
// table, and every click reported to one window with "UserToolbar::ToolbarClick". Items are
// addressed by command id. The owner adds items and then calls UpdateLayout.
class UserToolbar : public CCtlColored<plat::Window> {
public:
    // Bits of borderLines: an edge line on that side.
    static constexpr int32_t kBorderLeft = 1;
    static constexpr int32_t kBorderRight = 2;
    static constexpr int32_t kBorderTop = 4;
    static constexpr int32_t kBorderBottom = 8;
    // Items one after another, or all equally wide across the window.
    static constexpr int32_t kLayoutRow = 1;
    static constexpr int32_t kLayoutEqual = 2;

    // Private messages. wParam the command, lParam whether to enable.
    static constexpr plat::MsgId kMsgEnable = 0x0400 + 1;
    // wParam the command, lParam whether checked.
    static constexpr plat::MsgId kMsgCheck = 0x0400 + 2;
    // lParam a plat::Size whose cy gets the height the bar needs; answers 1.
    static constexpr plat::MsgId kMsgGetHeight = 0x0400 + 101;
    // The tooltip timer.
    static constexpr uintptr_t kTipTimer = 0;
    static constexpr uint32_t kTipDelayMs = 200;
    // A press this soon after the last reported click on an item is dropped.
    static constexpr uint32_t kRepeatGuardMs = 50;
    static constexpr size_t kMaxTipLength = 1024;
    // The popup list marks the receiver's choice with this icon.
    static constexpr int32_t kCheckMarkIcon = 10055;
    static constexpr int32_t kMaxPopupEntries = 20;

    // "UserToolbar::ToolbarClick", sent to the notify window: wParam the command, lParam the
    // ToolbarClickInfo.
    static plat::MsgId ClickMessage();
    // "UserToolbar::ToolbarUpdate", received: metrics, layout and paint anew.
    static plat::MsgId UpdateMessage();

    UserToolbar(int32_t borderLines, int32_t layoutMode);
    ~UserToolbar() override;

    // A child with the tool bar's own styles.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, int32_t id = 0);

    void SetNotifyWindow(plat::Hwnd window) { m_notifyWindow = window; }
    // image -1 takes the command's image.
    void AddButton(int32_t command, int32_t image = -1);
    void AddTextButton(int32_t command, std::u16string_view text, uint32_t state);
    void AddItem(int32_t command, ToolbarItemKind kind, std::u16string_view text);
    // Text buttons without text, then the layout.
    void AddButtons(const std::vector<int32_t>& commands);
    void AddSeparator();
    void RemoveAllButtons();
    // Every item with the command; no repaint.
    void EnableButton(int32_t command, bool enable);
    // A non-zero image replaces the item's; with relayout a different text replaces its text.
    void SetButtonState(int32_t command, bool checked, bool enabled, bool relayout = false,
                        const char16_t* text = nullptr, int32_t image = 0);
    void SetChecked(int32_t command, bool checked, bool exclusive = false);
    void SetFrame(bool on) { m_frame = on; }
    std::vector<int32_t> GetCommandIds() const;

    void UpdateMetrics();
    void UpdateLayout();

    // For owners that write percent or the failed bit; null for an unknown command.
    ToolbarItem* FindItem(int32_t command);
    const std::vector<ToolbarItem>& GetItems() const { return m_items; }
    int32_t GetHotIndex() const { return m_hotIndex; }
    bool IsHotOnArrow() const { return m_hotOnArrow; }
    bool IsTipShown() const { return m_tipShown; }
    int32_t GetPopupIndex() const { return m_popupIndex; }
    const ToolbarEditControl& GetEdit() const { return m_edit; }
    SuggestControl& GetSuggest() { return m_suggest; }
    plat::Size GetIconSize() const { return m_iconSize; }
    int32_t GetGap2() const { return m_gap2; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // The item under the point (a separator is none), with whether the point is on its arrow.
    int32_t HitTest(plat::Point point, bool* onArrow);
    // The arrow part of an item; empty for kinds without one.
    plat::Rect ArrowRect(const ToolbarItem& item) const;
    void InvalidateItem(int32_t index, int32_t grow);
    void Paint(plat::DeviceContext& dc, const plat::Rect& client);
    void PaintItem(plat::DeviceContext& dc, const ToolbarItem& item, plat::ColorRef back);
    void OnMouseMove(plat::Point point);
    void OnMouseLeave();
    void OnTipTimer();
    void OnButtonDown(plat::Point point);
    void OnDoubleClick(plat::Point point);
    void FillClickInfo(ToolbarClickInfo& info, int32_t index, bool onArrow, plat::Point point) const;
    plat::LResult SendClick(plat::WParam command, ToolbarClickInfo& info);
    // The screen rectangle of an item; empty when the window has none.
    plat::Rect ItemScreenRect(int32_t index) const;
    void OpenInputField(int32_t index, const ToolbarClickInfo& info);
    void ShowPopupList(int32_t index, const ToolbarClickInfo& info);
    void ClosePopupList();
    void CloseInputField();
    void CloseAll();
    bool OnNotify(const plat::NotifyHeader& header);

    int32_t m_hotIndex = -1;
    bool m_hotOnArrow = false;
    bool m_tracking = false;
    bool m_tipShown = false;
    std::vector<ToolbarItem> m_items;
    int32_t m_borderLines;
    int32_t m_layoutMode;
    bool m_frame = false;
    uint32_t m_lastClickTick = 0;
    // Tick 0 is a real tick on a fresh clock: whether lastClickTick holds a click at all.
    bool m_haveLastClick = false;
    std::map<int32_t, int32_t> m_commandMap;
    plat::HImageList* m_imageList = nullptr;
    plat::HImageList* m_disabledImageList = nullptr;
    plat::Size m_iconSize{16, 16};
    int32_t m_gap2 = 0;
    plat::Point m_lastHitPoint;
    plat::Hwnd m_notifyWindow;
    int32_t m_popupIndex = -1;
    ToolbarEditControl m_edit;
    SuggestControl m_suggest;
    // The open popup list's choice is still to come: one choice per popup, however often the
    // popup reports it.
    bool m_choicePending = false;
};

}  // namespace vuna
