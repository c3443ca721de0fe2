#include "dialogs/FavoriteSetsList.h"

#include <algorithm>
#include <climits>

#include "dialogs/CFavoritesSetupDialog.h"
#include "dialogs/ListNotification.h"
#include "platform/core/Keys.h"

namespace vuna {
namespace {

FavoriteSetEditor& Editor() {
    static FavoriteSetEditor editor;
    return editor;
}

void RunEditor(const CIFavoriteSet& set, plat::Hwnd owner) {
    if (Editor()) {
        Editor()(set, owner);
        return;
    }
    CFavoritesSetupDialog dialog(set);
    dialog.Run(owner);
}

// A press on the set's edit image: the image stands after the text, so its slot is counted from
// the cell's right edge.
bool OnEditImage(const TreeListEvent& event) {
    if (event.kind == TreeListEventKind::ImageClick) return event.column == 0;
    return event.column == 0 && event.iconFromRight == 0;
}

void Notify(FavoriteSetsList& list, uint8_t activate, int32_t request) {
    if (!list.IsWindow()) return;
    ListNotification record;
    record.activate = activate;
    record.request = request;
    SendListNotification(list.GetHwnd(), record);
}

}  // namespace

void SetFavoriteSetEditor(FavoriteSetEditor editor) { Editor() = std::move(editor); }

void EditFavoriteSet(FavoriteSetsList& list, int64_t line) {
    const CIFavoriteSet set = list.ChildAt(line);
    if (!set.get()) return;
    const plat::Hwnd owner = list.IsWindow() ? plat::GetParent(list.GetHwnd()) : plat::Hwnd();
    RunEditor(set, owner);
    // The editor ran modally: the list may have lost its window meanwhile.
    if (!list.IsWindow()) return;
    list.InvalidateLine(line, -1);
    TreeListEvent changed(TreeListEventKind::FocusChanged);
    list.DispatchEvent(changed);
}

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
    ShowCellIcon(cell, kFavoriteSetEditIcon);
    cell.imagesAfterText = 1;
    return true;
}

// Ctrl with the activating click edits that set alone; the event is used up.
template <>
void FavoriteSetsList::ActivateCell(TreeListEvent& event) {
    if (event.kind == TreeListEventKind::EditCancelled || !event.ctrl || Count() == 0) return;
    const int64_t line = std::clamp<int64_t>(event.line, 0, int64_t(Count()) - 1);
    this->ClearSelection(false);
    this->SelectLine(line, 0, false, false);
    this->EnsureLineVisible(line, -1);
    event.kind = TreeListEventKind::None;
    EditFavoriteSet(*this, line);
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

// A press on the edit image opens the editor; a double click elsewhere on a set chooses it; F5
// asks the dialog to read again.
template <>
bool FavoriteSetsList::AfterListEvent(TreeListEvent& event, bool result) {
    using Kind = TreeListEventKind;
    switch (event.kind) {
        case Kind::LeftDown:
        case Kind::ImageClick:
            if (OnEditImage(event) && IsValidLine(event.line)) {
                EditFavoriteSet(*this, event.line);
                return true;
            }
            return result;
        case Kind::DoubleClick:
            if (OnEditImage(event) && IsValidLine(event.line)) {
                EditFavoriteSet(*this, event.line);
                return true;
            }
            if (IsValidLine(event.line)) Notify(*this, 1, ListNotification::kCurrentChanged);
            return result;
        case Kind::KeyDown:
            if (event.value == int32_t(plat::VK_F5)) {
                Notify(*this, 0, ListNotification::kRefresh);
                return true;
            }
            return result;
        default:
            return result;
    }
}

}  // namespace vuna
