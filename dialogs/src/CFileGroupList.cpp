#include "dialogs/CFileGroupList.h"

#include "dialogs/FileGroupListSupport.h"
#include "platform/core/Keys.h"
#include "toolkit/CellPainting.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

ListCollection GroupCollection(const CIFileGroups& groups) {
    ::FileGroups* raw = groups.get();
    return {[raw] { return raw ? raw->GetGroupCount() : 0; },
            [raw] {
                if (auto* added = raw ? raw->AddNewGroup() : nullptr) added->Release();
            },
            [raw](uint64_t from, uint64_t to) { raw->MoveGroup(from, to); },
            [raw](uint64_t index) {
                if (auto* child = raw->GetGroupAt(index)) {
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
    cell.text = m_cellText.c_str();
    cell.kind = eCellKind_Text;
    return true;
}

bool CFileGroupList::OnKey(const TreeListEvent& event) {
    const int64_t focus = m_focusLine;
    switch (uint32_t(event.value)) {
        case plat::VK_INSERT:
            AddGroup();
            break;
        case plat::VK_DELETE:
            RemoveSelected();
            break;
        case plat::VK_UP:
            if (focus > 0) SelectLine(focus - 1, 0, event.shift, false);
            break;
        case plat::VK_DOWN:
            SelectLine(focus + 1, 0, event.shift, false);
            break;
        case 'A':
            if (event.ctrl && Count() > 0) {
                ClearSelection(true);
                SelectLine(0, 0, false, false);
                SelectLine(Count() - 1, 0, true, false);
            }
            break;
        case plat::VK_F2:
            if (const CIFileGroup group = GroupAt(focus); group.get())
                EditCell(focus, 0, group.getName(), false);
            break;
        default:
            break;
    }
    return true;
}

bool CFileGroupList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const bool onLine = event.line >= 0 && event.line < Count();
    switch (event.kind) {
        case Kind::KeyDown:
            return OnKey(event);
        case Kind::LeftDown:
            if (onLine) SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::DoubleClick:
        case Kind::EditRequest:
            if (onLine) EditCell(event.line, event.column, GroupAt(event.line).getName(), false);
            return true;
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
