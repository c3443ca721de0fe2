/*
 * Feeds a tree list with the stored content filters of a gallery and takes edits back. GetCellInfo
 * renders a filter's fields by column id. ActivateCell either flips a flag in the filter at once
 * or opens an editor on its text, and CommitEdit writes edited text back. Lines are child
 * positions, so these methods fetch the filter anew with ChildAt and give up if there is none.
 */
#include "dialogs/ContentFilterGalleryList.h"

#include "dialogs/FilterListSupport.h"

namespace vuna {

template <>
const char16_t* ContentFilterGalleryList::GetWndClassName() {
    return u"FilterList";
}

template <>
void ContentFilterGalleryList::AttachParent(CIGallery parent) {
    KeepParent(std::move(parent), 0);
    AddFilterListColumns(*this, {{u"Name", 240, kColumnName},
                                 {u"Type", 120, kColumnType},
                                 {u"Pattern", 240, kColumnPattern},
                                 {u"Shared", 80, kColumnShared}});
    ResetLines();
    InitializeMetrics();
}

template <>
bool ContentFilterGalleryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    // Done before the range check, so a negative line gets its selection state too.
    MarkSelection(line, cell);
    if (line < 0) return false;
    const CIStoredContentFilter filter = ChildAt(line);
    // The line exists even if its filter is missing: the cell stays blank but still counts as
    // filled.
    if (!filter.get()) return true;
    switch (columnId) {
        case kColumnName:
            cell.kind = eCellKind_Text;
            cell.text = filter.getName();
            if (!cell.text || !cell.text[0]) MarkCellInvalid(cell);
            break;
        case kColumnPattern:
            cell.kind = eCellKind_Text;
            cell.text = filter.getFilePattern();
            // A null pattern is tested as an empty string, so IsValidRegex never receives null.
            if (!IsValidRegex(cell.text ? cell.text : u"")) MarkCellInvalid(cell);
            break;
        case kColumnType:
            cell.kind = eCellKind_Text;
            cell.text = filter.getFilterRemoves() ? u"Stop" : u"Pass";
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
void ContentFilterGalleryList::ActivateCell(TreeListEvent& event) {
    CIStoredContentFilter filter = ChildAt(event.line);
    if (!filter.get()) return;
    switch (event.columnId) {
        case kColumnName:
            OpenEditor(event.line, event.column, filter.getName());
            break;
        case kColumnPattern:
            OpenEditor(event.line, event.column, filter.getFilePattern());
            break;
        case kColumnType:
            filter.toggleFilterRemoves();
            InvalidateLine(event.line, -1);
            break;
        case kColumnShared:
            // Without a remote id the flag cannot be changed here, and activating the cell does
            // nothing.
            if (SharedConfigHasRemoteId()) {
                filter.toggleExternManaged();
                InvalidateLine(event.line, -1);
            }
            break;
        default:
            break;
    }
}

template <>
void ContentFilterGalleryList::CommitEdit(TreeListEvent& event) {
    CIStoredContentFilter filter = ChildAt(event.line);
    if (!filter.get()) return;
    // Null event text becomes an empty string, which clears the field.
    const std::u16string text = event.text ? event.text : u"";
    if (event.columnId == kColumnName) filter.setName(text.c_str());
    // The pattern is stored as typed; an invalid one is marked by GetCellInfo when the cell is
    // next drawn.
    if (event.columnId == kColumnPattern) filter.setFilePattern(text.c_str());
}

template <>
int ContentFilterGalleryList::IsExpressionCell(TreeListEvent& event) {
    return event.columnId == kColumnPattern ? 1 : 0;
}

template <>
void ContentFilterGalleryList::OnEntryInserted(int64_t line) {
    CIStoredContentFilter filter = ChildAt(line);
    AssignNewUid(filter);
}

}  // namespace vuna
