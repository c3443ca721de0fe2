#include "dialogs/FavoriteSetsList.h"

#include <climits>

#include "dialogs/ListNotification.h"

namespace vuna {

template <>
const char16_t* FavoriteSetsList::GetWndClassName() {
    return u"FavoriteSetsList";
}

template <>
void FavoriteSetsList::AttachParent(CIFavoriteSetCollection parent) {
    KeepParent(std::move(parent), 0);
    if (this->Layout().columns.empty()) AddColumn(u"Favorite sets", INT_MAX, 0, 0, -1, -1, 0);
    ResetLines();
    InitializeMetrics();
}

template <>
bool FavoriteSetsList::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    MarkSelection(line, cell);
    const CIFavoriteSet set = ChildAt(line);
    if (!set.get()) return false;
    cell.kind = eCellKind_Text;
    cell.text = set.getName();
    return true;
}

// A double click chooses the set (the dialog ends with it); the name is edited with F2.
template <>
void FavoriteSetsList::ActivateCell(TreeListEvent& event) {
    const CIFavoriteSet set = ChildAt(event.line);
    if (!set.get()) return;
    if (event.kind == TreeListEventKind::DoubleClick) {
        ListNotification record;
        record.activate = 1;
        record.request = ListNotification::kCurrentChanged;
        if (IsWindow()) SendListNotification(GetHwnd(), record);
        return;
    }
    OpenEditor(event.line, event.column, set.getName());
}

template <>
void FavoriteSetsList::CommitEdit(TreeListEvent& event) {
    CIFavoriteSet set = ChildAt(event.line);
    if (set.get()) set.setName(event.text ? event.text : u"");
}

// A set's name is no expression: no check, no tip.
template <>
int FavoriteSetsList::IsExpressionCell(TreeListEvent&) {
    return 0;
}

}  // namespace vuna
