#include "dialogs/CWindowList.h"

#include <algorithm>

#include "platform/core/Keys.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/FormatString.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {

plat::MsgId SelectWindowAndActivateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"SelectWindowAndActivate()");
    return id;
}

plat::MsgId SelectWindowAndCloseMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"SelectWindowAndClose()");
    return id;
}

CWindowList::CWindowList() = default;

CFileView* CWindowList::ViewAt(int64_t line) const {
    return line >= 0 && uint64_t(line) < views.size() ? views[size_t(line)] : nullptr;
}

std::u16string CWindowList::RowText(const CFileView* view) {
    const CLargeFileView* list = view ? view->GetLogView() : nullptr;
    if (!list || !list->GetRecentFile().get()) return {};
    const CIRecentFileSetting& entry = list->GetRecentFile();
    const char16_t* path = entry.getCurrentPath();
    const int32_t count = int32_t(entry.getCurrentViewCount());
    const std::u16string shown = path ? path : u"";
    return count >= 1 ? FormatString(u"%d : %s", count + 1, shown) : shown;
}

int64_t CWindowList::SelectedLineCount() const {
    int64_t count = 0;
    for (uint64_t i = 0; i < m_count; ++i) count += m_items[i].last - m_items[i].first + 1;
    return count;
}

void CWindowList::SelectAll() {
    const int64_t lines = Layout().lineCount;
    if (lines <= 0) return;
    ClearSelection(true);
    SelectLine(0, 0, false, false);
    if (lines > 1) SelectLine(lines - 1, 0, true, false);
}

bool CWindowList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    for (uint64_t i = 0; i < m_count; ++i) {
        const SelectionBlock& block = m_items[i];
        if (block.first > line) break;
        if (line <= block.last) {
            cell.selected = true;
            break;
        }
    }
    if (columnId != 0) return true;
    m_text = RowText(ViewAt(line));
    cell.text = m_text.c_str();
    cell.kind = eCellKind_Text;
    return true;
}

void CWindowList::OnSelectionChanged() {
    if (SelectedLineCount() == 1 && IsWindow()) {
        const plat::Hwnd focus = plat::GetFocus();
        plat::SendMessage(plat::GetParent(GetHwnd()), SelectWindowAndActivateMessageId(), 0, 0);
        if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    }
    if (IsWindow()) plat::UpdateWindow(GetHwnd());
}

bool CWindowList::HandleListEvent(TreeListEvent& event) {
    const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0;
    const bool ctrl = plat::GetKeyState(plat::VK_CONTROL) < 0;
    if (event.kind == TreeListEventKind::MouseReleased) return true;
    if (event.kind == TreeListEventKind::KeyDown) {
        const TreeListLayout& layout = Layout();
        int32_t page = 1;
        if (layout.activePane >= 0 && size_t(layout.activePane) < layout.panes.size())
            page = std::max(layout.panes[size_t(layout.activePane)].visibleLines, 1);
        const bool none = m_count == 0;
        const int64_t smallest = none ? -1 : m_items[0].first;
        const int64_t largest = none ? -1 : m_items[m_count - 1].last;
        int64_t target = 0;
        switch (event.value) {
            case plat::VK_PRIOR:
                target = smallest - page;
                break;
            case plat::VK_NEXT:
                target = largest + page;
                break;
            case plat::VK_END:
                target = layout.lineCount - 1;
                break;
            case plat::VK_HOME:
                target = 0;
                break;
            case plat::VK_UP:
                target = none ? -2 : smallest - 1;
                break;
            case plat::VK_DOWN:
                target = largest + 1;
                break;
            case 'A':
                SelectAll();
                InvalidateAll();
                return true;
            default:
                return false;
        }
        SelectLine(target, 0, shift, ctrl);
        return true;
    }
    if (event.line < 0 || uint64_t(event.line) >= views.size()) return false;
    switch (event.kind) {
        case TreeListEventKind::LeftDown: {
            SelectLine(event.line, 0, shift, ctrl);
            const std::vector<int64_t> selected = GetSelectedLines();
            if (selected.size() == 1) {
                const plat::Hwnd focus = plat::GetFocus();
                if (activate) activate(ViewAt(selected.front()));
                if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
            }
            InvalidateLine(event.line, -1);
            return true;
        }
        case TreeListEventKind::DragStart:
            return false;
        case TreeListEventKind::DoubleClick: {
            CFileView* view = ViewAt(event.line);
            ClearSelection(true);
            SelectLine(event.line, 0, false, false);
            plat::SendMessage(plat::GetParent(GetHwnd()), SelectWindowAndCloseMessageId(), 0,
                              plat::PackPointer<plat::LParam>(view));
            return true;
        }
        default:
            InvalidateLine(event.line, -1);
            return true;
    }
}

}  // namespace vuna
