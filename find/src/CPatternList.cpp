/*
 * Shows the stored find-files patterns of the application configuration as a one-column list and
 * lets the user add, copy, delete, move and rename them. The row number is the pattern's index in
 * the configuration, which is read afresh on each access, so a change there must be followed by
 * Reload when the count differs. Row 0 shows a fixed name and can't be renamed, deleted or moved.
 * User events arrive in HandleListEvent, and SelectOnly is the common way to a new row, telling
 * the parent window about it.
 */
#include "find/CPatternList.h"

#include <algorithm>
#include <climits>

#include "config/AppConfigRoot.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;

}  // namespace

CPatternList::CPatternList() = default;
CPatternList::~CPatternList() = default;

// The id is registered by name at run time and kept in a static, so the parent gets the same id by
// calling this method and must compare with it rather than use it as a case label.
plat::MsgId CPatternList::SelectionChangedMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"List::SelectionChanged");
    return id;
}

plat::MsgId CPatternList::ExecuteMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"List::Execute");
    return id;
}

void CPatternList::AddPatternColumn() { AddColumn(u"Stored patterns", INT_MAX, 0, 0, -1, -1, 0); }

// Without a configuration root the list counts as empty, which makes the row checks in the other
// methods fail early.
int64_t CPatternList::PatternCount() const {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? int64_t(root.getFindFilesPatternCount()) : 0;
}

// Gives an empty wrapper for a row out of range or a missing root; callers test get() before they
// use it.
CIFindFilesPattern CPatternList::PatternAt(int64_t row) const {
    const CIAppConfig root = config::GetAppConfigRoot();
    if (!root.get() || row < 0 || row >= PatternCount()) return {};
    return root.getFindFilesPattern(uint64_t(row));
}

void CPatternList::Reload() {
    SetLineCount(PatternCount());
    InvalidateAll();
}

// Returns false for lines outside the patterns.
bool CPatternList::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    if (line < 0 || line >= PatternCount()) return false;
    cell.kind = eCellKind_Text;
    cell.selected = IsLineSelected(line) ? 1 : 0;
    if (line == 0) {
        cell.text = kCurrentName;
    } else {
        // The cell carries a bare pointer, so the name is kept in a member that outlives this
        // call. The next named row overwrites it.
        m_cellText = PatternAt(line).getName();
        cell.text = m_cellText.c_str();
    }
    return true;
}

// Sent, not posted: the parent has handled the change when this returns. The list's own handle
// goes along as the sender.
void CPatternList::NotifyListUpdated() {
    const plat::Hwnd parent = plat::GetParent(GetHwnd());
    if (parent) plat::SendMessage(parent, SelectionChangedMessageId(), 0, GetHwnd().ToLParam());
}

// Posted so that the editor opens after the current message is finished, when the selection and
// the repaint requests are already in place.
void CPatternList::PostEdit(int64_t row) {
    plat::PostMessage(GetHwnd(), EditItemMessageId(), 0, plat::LParam(row));
}

// Makes the row the whole selection, the focus and the anchor, scrolls it into view and notifies
// the parent. A row past the end becomes the last one; an empty list gives -1 and nothing happens.
void CPatternList::SelectOnly(int64_t row) {
    row = std::min(row, Layout().lineCount - 1);
    if (row < 0) return;
    const int64_t old = m_focusLine;
    SelectionBlocks::Clear();
    InsertSelectionBlock(*this, {row, row});
    // Repaints from the old focus row to the new one: going from 5 to 2 covers 2 to 5. Without an
    // old row just the new one is repainted.
    InvalidateLines(std::min(old < 0 ? row : old, row), std::max(old, row));
    m_focusLine = row;
    m_anchorLine = row;
    const TreeListLayout& layout = Layout();
    if (layout.activePane >= 0 && size_t(layout.activePane) < layout.panes.size()) {
        const TreeListPane& pane = layout.panes[size_t(layout.activePane)];
        if (row < pane.topLine) {
            SetTopLine(row, -1);
        } else if (row >= pane.topLine + pane.visibleLines) {
            SetTopLine(row - pane.visibleLines + 1, -1);
        }
    }
    NotifyListUpdated();
}

// Unlike SelectOnly, this leaves focus, anchor and scroll position alone and sends no
// notification.
void CPatternList::MarkSelected(int64_t row) {
    SelectionBlocks::Clear();
    InsertSelectionBlock(*this, {row, row});
    InvalidateAll();
}

void CPatternList::AddPattern() {
    CIAppConfig root = config::GetAppConfigRoot();
    if (!root.get()) return;
    CIFindFilesPattern added(root.get()->AddNewFindFilesPattern(), false);
    // The line count must grow first, because SelectOnly clamps to it and would otherwise stop at
    // the row before the new one.
    Reload();
    SelectOnly(PatternCount() - 1);
    PostEdit(PatternCount() - 1);
}

// Works on exactly one selected row, row 0 included, and puts the copy right behind it.
void CPatternList::CopySelected() {
    const std::vector<int64_t> selected = GetSelectedLines();
    if (selected.size() != 1) return;
    CIAppConfig root = config::GetAppConfigRoot();
    const CIFindFilesPattern source = PatternAt(selected.front());
    if (!root.get() || !source.get()) return;
    CIFindFilesPattern copy(root.get()->AddNewFindFilesPattern(), false);
    copy.get()->Assign(source.get());
    const int64_t target = selected.front() + 1;
    // The new pattern is at the end and is moved into place. With 5 patterns and row 2 selected,
    // the copy starts at 5 and goes to 3.
    root.get()->MoveFindFilesPattern(uint64_t(PatternCount() - 1), uint64_t(target));
    Reload();
    SelectOnly(target);
    PostEdit(target);
}

void CPatternList::DeleteSelected() {
    const std::vector<int64_t> selected = GetSelectedLines();
    if (selected.size() != 1 || selected.front() < 1) return;
    CIAppConfig root = config::GetAppConfigRoot();
    CIFindFilesPattern pattern = PatternAt(selected.front());
    if (!root.get() || !pattern.get()) return;
    root.get()->RemoveFindFilesPattern(pattern.get());
    Reload();
    // The pattern that moved into the row is another one, so the settings list hears of it.
    SelectOnly(std::min(selected.front(), PatternCount() - 1));
}

void CPatternList::MoveSelected(bool up) {
    const std::vector<int64_t> selected = GetSelectedLines();
    if (selected.size() != 1) return;
    const int64_t row = selected.front();
    const int64_t count = PatternCount();
    // Row 0 keeps its place: row 1 can't move up into it and row 0 can't move down. The last row
    // can't move down either.
    if (up ? row < 2 : (row < 1 || row >= count - 1)) return;
    CIAppConfig root = config::GetAppConfigRoot();
    if (!root.get()) return;
    const int64_t target = up ? row - 1 : row + 1;
    root.get()->MoveFindFilesPattern(uint64_t(row), uint64_t(target));
    SelectOnly(target);
    // SelectOnly repaints around the focus row, which need not be the row that moved, so the whole
    // list is repainted. The count is unchanged and needs no Reload.
    InvalidateAll();
}

void CPatternList::BeginEdit(const TreeListEvent& event) {
    if (event.line < 1 || event.line >= PatternCount()) return;
    EditCell(event.line, 0, PatternAt(event.line).getName(), false);
}

// Returns true for an event that is dealt with here and false to leave it to others.
bool CPatternList::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case Kind::LeftDown:
            if (event.line < 0 || event.line >= PatternCount()) return false;
            SelectOnly(event.line);
            return true;
        case Kind::DoubleClick:
            // Ctrl with a double click asks the parent to execute, wherever the click fell; a
            // plain double click renames the pattern under it.
            if (event.ctrl) {
                const plat::Hwnd parent = plat::GetParent(GetHwnd());
                if (parent) plat::SendMessage(parent, ExecuteMessageId(), 0, GetHwnd().ToLParam());
                return true;
            }
            if (event.line < 0 || event.line >= PatternCount()) return false;
            PostEdit(event.line);
            return true;
        case Kind::EditRequest:
            BeginEdit(event);
            return true;
        case Kind::EditEnded: {
            // The pattern is looked up again by its row, and the text is dropped if that row no
            // longer exists. A null text is stored as an empty name.
            CIFindFilesPattern pattern = PatternAt(event.line);
            if (event.line >= 1 && pattern.get()) {
                pattern.setName(event.text ? event.text : u"");
                InvalidateLine(event.line, -1);
            }
            return true;
        }
        case Kind::KeyDown:
            switch (uint32_t(event.value)) {
                case plat::VK_INSERT:
                    AddPattern();
                    return true;
                case plat::VK_DELETE:
                    DeleteSelected();
                    return true;
                case plat::VK_F2: {
                    const std::vector<int64_t> selected = GetSelectedLines();
                    if (!selected.empty() && selected.front() >= 1 && selected.front() < PatternCount())
                        PostEdit(selected.front());
                    return true;
                }
                case plat::VK_UP:
                    if (m_focusLine > 0) SelectOnly(m_focusLine - 1);
                    return true;
                case plat::VK_DOWN:
                    // Without a focus row the first Down goes to row 0; at the end SelectOnly's
                    // clamp keeps the last row.
                    SelectOnly(m_focusLine < 0 ? 0 : m_focusLine + 1);
                    return true;
                default:
                    return false;
            }
        case Kind::FocusChanged:
            NotifyListUpdated();
            return true;
        case Kind::Closing:
        case Kind::FocusLost:
            HideTitleTip();
            return false;
        default:
            return false;
    }
}

}  // namespace vuna
