#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/core/Codes.h"
#include "platform/controls/ColorDialog.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListControlCore.h"
#include "toolkit/TreeListEditNotify.h"

namespace vuna {

namespace {

// The custom colours of every colour dialog whose list class keeps none of its own.
plat::CustomColors& SharedCustomColors() {
    static plat::CustomColors colors = [] {
        plat::CustomColors c;
        c.fill(plat::RGB(255, 255, 255));
        return c;
    }();
    return colors;
}

// EditEnded or EditCancelled by the key that ended the edit, with Tab told apart by Shift as it
// is now, while the editor still handles the key.
void MarkEnd(TreeListEvent& event, const TreeListEditNotify& record) {
    const bool tab = record.endKey == 9;
    const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0;
    event.tabForward = tab && !shift;
    event.tabBackward = tab && shift;
}

TreeListEventKind EndKind(const TreeListEditNotify& record) {
    return record.endKey == 27 ? TreeListEventKind::EditCancelled : TreeListEventKind::EditEnded;
}

}  // namespace

plat::LResult TreeListControlCore::OnEditorNotify(plat::LParam lParam) {
    using namespace plat;
    HideTitleTip();
    m_titleTipShown = false;
    const auto* record = UnpackPointer<const TreeListEditNotify>(lParam);
    if (!record) {
        return 0;
    }
    // The record lives on the editor's stack; what it says is copied before any editor closes.
    const TreeListEditNotify r = *record;
    const TreeListEventKind kind = EndKind(r);
    const int64_t line = r.line;
    const int32_t columnId = ColumnIdOf(r.column);
    const int32_t pane = m_layout.activePane;

    if (m_edit.IsWindow()) {
        const std::u16string text = GetWindowText(m_edit.GetHwnd());
        SendMessage(m_edit.GetHwnd(), WM_CLOSE);
        TreeListEvent event;
        MakeTreeListTextEvent(event, kind, text.c_str(), pane, line, r.column, columnId);
        MarkEnd(event, r);
        DispatchEvent(event);
        InvalidateLine(line, -1);
    }
    if (m_date.IsWindow()) {
        const Hwnd date = m_date.GetHwnd();
        const Hwnd calendar = Hwnd::FromParam(WParam(SendMessage(date, DTM_GETMONTHCAL)));
        if (calendar) {
            ShowWindow(calendar, SW_HIDE);
        }
        SendMessage(date, WM_CLOSE);
        Rect item;
        static_assert(sizeof(SystemTime) == sizeof(Rect));
        if (r.date) {
            std::memcpy(static_cast<void*>(&item), r.date, sizeof item);
        }
        TreeListEvent event;
        MakeTreeListItemEvent(event, kind, item, pane, line, r.column, columnId);
        MarkEnd(event, r);
        DispatchEvent(event);
    }
    if (m_combo.IsWindow()) {
        // The list class may open the next combo box while it handles this one's end.
        const Hwnd combo = m_combo.GetHwnd();
        const std::u16string text = GetWindowText(combo);
        TreeListEvent event;
        MakeTreeListTextEvent(event, kind, text.c_str(), pane, line, r.column, columnId);
        event.listIndex = int32_t(SendMessage(combo, CB_GETCURSEL));
        MarkEnd(event, r);
        DispatchEvent(event);
        if (plat::IsWindow(combo)) {
            SendMessage(combo, WM_CLOSE);
        }
    }
    return 0;
}

bool TreeListControlCore::CellEditorRect(int64_t line, int32_t column, int32_t lines,
                                         plat::Rect& rect) const {
    if (m_layout.panes.empty()) {
        return false;
    }
    const int32_t activePane =
        std::clamp<int32_t>(m_layout.activePane, 0, int32_t(m_layout.panes.size()) - 1);
    const TreeListPane& pane = m_layout.panes[size_t(activePane)];
    const int64_t top = int64_t(pane.rect.top) + (line - pane.topLine) * int64_t(m_layout.lineHeight);
    rect.left = TreeListColumnsWidth(m_layout, column) - m_layout.hScrollPos;
    rect.right =
        std::min(m_layout.innerRect.right, TreeListColumnsWidth(m_layout, column + 1) - m_layout.hScrollPos);
    rect.top = int32_t(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2));
    rect.bottom = rect.top + lines * m_layout.lineHeight;
    return true;
}

void TreeListControlCore::EditCell(int64_t line, int32_t column, std::u16string_view text, bool sixLines) {
    using namespace plat;
    // The end record carries the line in 32 bits: an edit of a later line would come back for
    // another one.
    if (line < INT32_MIN || line > INT32_MAX) {
        return;
    }
    m_editLine = line;
    m_editColumn = column;
    Rect rect;
    if (!CellEditorRect(line, column, sixLines ? 6 : 1, rect)) {
        return;
    }
    constexpr uint32_t kSixLineStyles = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    m_edit.Create(GetHwnd(), int32_t(line), column, rect, 0, text, sixLines ? kSixLineStyles : 0);
    if (m_edit.IsWindow() && m_font) {
        SendMessage(m_edit.GetHwnd(), WM_SETFONT, m_font->ToWParam(), 1);
    }
}

void TreeListControlCore::EditCellPassword(int64_t line, int32_t column, std::u16string_view text) {
    using namespace plat;
    if (line < INT32_MIN || line > INT32_MAX) {
        return;
    }
    m_editLine = line;
    m_editColumn = column;
    Rect rect;
    if (!CellEditorRect(line, column, 1, rect)) {
        return;
    }
    m_edit.Create(GetHwnd(), int32_t(line), column, rect, 0, text, ES_PASSWORD);
    if (m_edit.IsWindow() && m_font) {
        SendMessage(m_edit.GetHwnd(), WM_SETFONT, m_font->ToWParam(), 1);
    }
}

void TreeListControlCore::EditCellCombo(int64_t line, int32_t column, std::u16string_view text,
                                        const std::vector<std::u16string>& choices) {
    using namespace plat;
    if (line < INT32_MIN || line > INT32_MAX) {
        return;
    }
    m_editLine = line;
    m_editColumn = column;
    Rect rect;
    if (!CellEditorRect(line, column, 1, rect)) {
        return;
    }
    if (m_combo.Create(GetHwnd(), int32_t(line), column, rect, 0, text, choices)) {
        m_combo.FitDroppedWidth();
    }
}

void TreeListControlCore::EditCellColor(int64_t line, int32_t column, plat::ColorRef initial) {
    using namespace plat;
    m_editLine = line;
    m_editColumn = column;
    uint32_t flags = CC_FULLOPEN | CC_ANYCOLOR | CC_ENABLEHOOK;
    if (initial != 0) {
        flags |= CC_RGBINIT;
    }
    TreeListEvent query(TreeListEventKind::QueryCustomColors);
    const bool own = DispatchEvent(query);
    CustomColors listColors;
    if (own) {
        static_assert(sizeof listColors <= sizeof query.extra);
        std::memcpy(listColors.data(), query.extra.data(), sizeof listColors);
    }
    CustomColors& custom = own ? listColors : SharedCustomColors();
    ColorRef color = initial;
    if (!ColorDialog::Choose(GetHwnd(), color, custom, flags)) {
        return;
    }
    TreeListEvent chosen(TreeListEventKind::ColorChosen);
    std::memcpy(chosen.extra.data(), &color, sizeof color);
    DispatchEvent(chosen);
    TreeListEvent ended;
    MakeTreeListDetailEvent(ended, TreeListEventKind::EditEnded, int32_t(color), m_layout.activePane, line,
                            column, ColumnIdOf(column));
    DispatchEvent(ended);
}

}  // namespace vuna
