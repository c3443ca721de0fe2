/*
 * Lists the stored highlight filters of a gallery with their name, file pattern and two check
 * boxes. GetCellInfo draws a filter's values and marks unusable ones. Activating a check box
 * changes the filter at once, while name and pattern go through an editor whose result CommitEdit
 * stores. An inserted filter is given a new identifier before it is used further.
 */
#include "dialogs/HighlightGalleryList.h"

#include "dialogs/FilterListSupport.h"

namespace vuna {

template <>
const char16_t* HighlightGalleryList::GetWndClassName() {
    return u"HighlightFilterList";
}

template <>
void HighlightGalleryList::AttachParent(CIGallery parent) {
    KeepParent(std::move(parent), 0);
    AddFilterListColumns(*this, {{u"Name", 240, kColumnName},
                                 {u"Pattern", 240, kColumnPattern},
                                 {u"Multi", 80, kColumnMulti},
                                 {u"Shared", 80, kColumnShared}});
    ResetLines();
    InitializeMetrics();
}

template <>
bool HighlightGalleryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    MarkSelection(line, cell);
    if (line < 0) return false;
    const CIStoredHighlightFilter filter = ChildAt(line);
    if (!filter.get()) return true;
    switch (columnId) {
        case kColumnName:
            cell.kind = eCellKind_Text;
            cell.text = filter.getName();
            // A missing or empty name is marked as invalid but not replaced.
            if (!cell.text || !cell.text[0]) MarkCellInvalid(cell);
            break;
        case kColumnPattern:
            cell.kind = eCellKind_Text;
            cell.text = filter.getFilePattern();
            // The pattern is checked as a regular expression, with null treated as empty text.
            if (!IsValidRegex(cell.text ? cell.text : u"")) MarkCellInvalid(cell);
            break;
        case kColumnMulti:
            cell.kind = eCellKind_CheckBox;
            cell.checked = filter.getMultiHighlight() ? 1 : 0;
            break;
        case kColumnShared:
            cell.kind = eCellKind_CheckBox;
            cell.checked = filter.getExternManaged() ? 1 : 0;
            break;
        default:
            break;
    }
    return true;
}

template <>
void HighlightGalleryList::ActivateCell(TreeListEvent& event) {
    CIStoredHighlightFilter filter = ChildAt(event.line);
    if (!filter.get()) return;
    switch (event.columnId) {
        case kColumnName:
            OpenEditor(event.line, event.column, filter.getName());
            break;
        case kColumnPattern:
            OpenEditor(event.line, event.column, filter.getFilePattern());
            break;
        case kColumnMulti:
            // Changes the activated filter alone, unlike the flags in HighlightEntryList, which
            // spread over the selection.
            filter.toggleMultiHighlight();
            InvalidateLine(event.line, -1);
            break;
        case kColumnShared:
            // Sharing can be switched only while the shared configuration names a remote id;
            // otherwise the click leaves the check box as it was.
            if (SharedConfigHasRemoteId()) {
                filter.toggleExternManaged();
                InvalidateLine(event.line, -1);
            }
            break;
        default:
            break;
    }
}

// The list opens editors only on the name and the pattern.
template <>
void HighlightGalleryList::CommitEdit(TreeListEvent& event) {
    CIStoredHighlightFilter filter = ChildAt(event.line);
    if (!filter.get()) return;
    const std::u16string text = event.text ? event.text : u"";
    // Nothing is refused here: an empty name or a malformed pattern is stored as typed, and
    // GetCellInfo marks it when the cell is next drawn.
    if (event.columnId == kColumnName) filter.setName(text.c_str());
    if (event.columnId == kColumnPattern) filter.setFilePattern(text.c_str());
}

template <>
int HighlightGalleryList::IsExpressionCell(TreeListEvent& event) {
    // File patterns have no match mode, so the column alone decides, without the type test that
    // HighlightEntryList needs.
    return event.columnId == kColumnPattern ? 1 : 0;
}

template <>
void HighlightGalleryList::OnEntryInserted(int64_t line) {
    CIStoredHighlightFilter filter = ChildAt(line);
    // Done without looking at the present identifier, in contrast to EnsureStoredFilterUid. A
    // filter inserted as a copy would otherwise share its identifier with the original.
    AssignNewUid(filter);
}

}  // namespace vuna
