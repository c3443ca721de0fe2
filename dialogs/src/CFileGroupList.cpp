/*
 * Shows a collection of file groups as a list in which the user can add, remove, rename and
 * reorder groups. The groups live in m_groups; the list keeps no copy and asks the collection for
 * the count and the names as it draws. GroupCollection wraps the collection in callbacks, which
 * the shared list helpers use for their changes, and after a change the selection is set anew.
 * Mouse, key and drag events arrive in HandleListEvent, where a finished edit writes the name
 * back.
 */
#include "dialogs/CFileGroupList.h"

#include <algorithm>

#include "dialogs/FileGroupListSupport.h"
#include "platform/core/Keys.h"
#include "platform/windows/Window.h"
#include "toolkit/CellPainting.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

// The callbacks capture the bare pointer without a reference, so they must not outlive the handle
// they were made from. Without a collection the count is 0 and adding does nothing; moving and
// removing need one.
ListCollection GroupCollection(const CIFileGroups& groups) {
    ::FileGroups* raw = groups.get();
    return {[raw] { return raw ? raw->GetGroupCount() : 0; },
            [raw] {
                if (auto* added = raw ? raw->AddNewGroup() : nullptr) added->Release();
            },
            [raw](uint64_t from, uint64_t to) { raw->MoveGroup(from, to); },
            [raw](uint64_t index) {
                if (auto* child = raw->GetGroupAt(index)) {
                    // The reference from GetGroupAt keeps the child valid until RemoveGroup has
                    // returned, so the release comes last.
                    raw->RemoveGroup(child);
                    child->Release();
                }
            }};
}

}  // namespace

void CFileGroupList::RegisterWindowClass() {
    static const bool registered = RegisterDialogClass(kWindowClass);
    (void)registered;
}

int64_t CFileGroupList::Count() const {
    return m_groups.get() ? int64_t(m_groups.get()->GetGroupCount()) : 0;
}

CIFileGroup CFileGroupList::GroupAt(int64_t line) const {
    if (line < 0 || line >= Count()) return {};
    return CIFileGroup(m_groups.get()->GetGroupAt(uint64_t(line)), false);
}

void CFileGroupList::SetGroups(CIFileGroups groups) {
    m_groups = std::move(groups);
    const int64_t n = Count();
    SetLineCount(n);
    if (n > 0 && m_focusLine != 0) {
        ClearSelection(false);
        SelectLine(0, 0, false, false);
        EnsureLineVisible(0, -1);
    }
    InvalidateAll();
}

void CFileGroupList::AddGroup() {
    if (!m_groups.get()) return;
    const int64_t line = AddAfterSelection(GroupCollection(m_groups), GetSelectedLines());
    SelectOnly(*this, Count(), line);
    if (line >= 0 && IsWindow()) EditCell(line, 0, u"", false);
}

void CFileGroupList::RemoveSelected() {
    if (!m_groups.get()) return;
    const int64_t line = RemoveSelectedLines(GroupCollection(m_groups), GetSelectedLines());
    SelectOnly(*this, Count(), line);
    if (line < 0) NotifyListUpdated();
}

bool CFileGroupList::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    cell.selected = IsLineSelected(line);
    const CIFileGroup group = GroupAt(line);
    if (!group.get()) return false;
    m_cellText = group.getName();
    // The cell gets a bare pointer, so the text has to stay in a member after this call returns.
    cell.text = m_cellText.c_str();
    cell.kind = eCellKind_Text;
    return true;
}

ListCollection CFileGroupList::Items() const { return GroupCollection(m_groups); }

void CFileGroupList::EditFirstColumn(int64_t line) {
    if (const CIFileGroup group = GroupAt(line); group.get()) EditCell(line, 0, group.getName(), false);
}

bool CFileGroupList::EditorOpen(int64_t& line) const {
    if (!m_edit.IsWindow() || !plat::IsWindowVisible(m_edit.GetHwnd())) return false;
    line = m_editLine;
    return true;
}

void CFileGroupList::ItemsMoved(int64_t target) {
    if (target < 0) return;
    ClearSelection(false);
    SelectLine(std::min(target, Count() - 1), 0, false, false);
    EnsureLineVisible(target, -1);
}

bool CFileGroupList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const bool onLine = event.line >= 0 && event.line < Count();
    // Drag events come first and, once handled, skip the switch below with their own result.
    if (bool result = false; HandleDragEvent(event, result)) return result;
    switch (event.kind) {
        case Kind::KeyDown:
            return HandleKey(event);
        case Kind::LeftDown:
            if (!onLine) return false;
            SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::DoubleClick:
            if (!onLine) return false;
            if (event.columnId == 0) EditCell(event.line, event.column, GroupAt(event.line).getName(), false);
            return true;
        case Kind::EditChanged:
            return false;
        case Kind::EditEnded:
            if (onLine) {
                GroupAt(event.line).setName(event.text ? event.text : u"");
                InvalidateLine(event.line, -1);
            }
            return true;
        default:
            return true;
    }
}

void CFileGroupList::NotifyListUpdated() {
    if (IsWindow()) SendFileGroupLineChanged(GetHwnd());
}

}  // namespace vuna
