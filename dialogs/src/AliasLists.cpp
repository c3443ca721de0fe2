/*
 * Fills, paints and edits two lists: the alias sets of a gallery and the aliases of one set.
 * AttachParent comes first: it keeps the parent, adds the columns and resets the lines. The column
 * ids given there are the ones the other hooks switch on. A click arrives in ActivateCell, which
 * flips a check box or opens the editor, and CommitEdit stores the edited text. Painting, clicks
 * and commits look up their entry by line and give up when the handle is empty.
 */
#include "dialogs/AliasLists.h"

#include <string>
#include <unordered_map>

#include "dialogs/FilterListSupport.h"

namespace vuna {
namespace {

// Every painted Pattern cell asks; a pattern is compiled once per text. User-interface thread only.
bool PatternCompiles(const char16_t* text) {
    static std::unordered_map<std::u16string, bool> known;
    // A null text counts as the empty pattern and is looked up and compiled like any other text.
    std::u16string pattern = text ? text : u"";
    if (const auto it = known.find(pattern); it != known.end()) return it->second;
    // Emptying the whole cache before a 513th text joins keeps it bounded while patterns are being
    // edited. Texts still in use are simply compiled once more.
    if (known.size() >= 512) known.clear();
    const bool valid = IsValidRegex(pattern);
    // The key is moved into the map, so validity has to be worked out before this line and the
    // pattern must not be read after it.
    known.emplace(std::move(pattern), valid);
    return valid;
}

}  // namespace

template <>
const char16_t* AliasSetList::GetWndClassName() {
    return u"AliasList";
}

template <>
void AliasSetList::AttachParent(CIGallery parent) {
    KeepParent(std::move(parent), 0);
    AddFilterListColumns(
        *this,
        {{u"Name", 240, kColumnName}, {u"Pattern", 240, kColumnPattern}, {u"Shared", 80, kColumnShared}});
    ResetLines();
    InitializeMetrics();
}

template <>
bool AliasSetList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    // Runs before the entry is looked up, so it also happens for a line that has no set.
    MarkSelection(line, cell);
    // No cell below the last set: a paint there must not read an empty handle.
    const CIStoredAliases set = ChildAt(line);
    if (!set.get()) return false;
    switch (columnId) {
        case kColumnName:
            cell.kind = eCellKind_Text;
            cell.text = set.getName();
            // Only a null or empty name is marked; a name of blanks passes.
            if (!cell.text || !cell.text[0]) MarkCellInvalid(cell);
            break;
        case kColumnPattern:
            cell.kind = eCellKind_Text;
            cell.text = set.getFilePattern();
            if (!PatternCompiles(cell.text)) MarkCellInvalid(cell);
            break;
        case kColumnShared:
            cell.kind = eCellKind_CheckBox;
            cell.checked = set.getExternManaged() ? 1 : 0;
            break;
        default:
            break;
    }
    return true;
}

template <>
void AliasSetList::ActivateCell(TreeListEvent& event) {
    CIStoredAliases set = ChildAt(event.line);
    if (!set.get()) return;
    switch (event.columnId) {
        case kColumnName:
            OpenEditor(event.line, event.column, set.getName());
            break;
        case kColumnPattern:
            OpenEditor(event.line, event.column, set.getFilePattern());
            break;
        case kColumnShared:
            // Without a remote id a click on Shared changes nothing, and the line is not
            // repainted.
            if (SharedConfigHasRemoteId()) {
                set.toggleExternManaged();
                InvalidateLine(event.line, -1);
            }
            break;
        default:
            break;
    }
}

// Stores the text under the column it was edited in; any other column stores nothing. A pattern
// that does not compile is stored too, and GetCellInfo then marks its cell invalid.
template <>
void AliasSetList::CommitEdit(TreeListEvent& event) {
    CIStoredAliases set = ChildAt(event.line);
    if (!set.get()) return;
    const std::u16string text = event.text ? event.text : u"";
    if (event.columnId == kColumnName) set.setName(text.c_str());
    if (event.columnId == kColumnPattern) set.setFilePattern(text.c_str());
}

template <>
int AliasSetList::IsExpressionCell(TreeListEvent& event) {
    return event.columnId == kColumnPattern ? 1 : 0;
}

// The set is found by its line, so it must already stand in the gallery when this runs.
template <>
void AliasSetList::OnEntryInserted(int64_t line) {
    CIStoredAliases set = ChildAt(line);
    AssignNewUid(set);
}

template <>
const char16_t* AliasEntryList::GetWndClassName() {
    return u"AliasEntryList";
}

template <>
void AliasEntryList::AttachParent(CIStoredAliases parent) {
    KeepParent(std::move(parent), 1);
    AddFilterListColumns(*this, {{u"Active", 65, kColumnActive},
                                 {u"Text", 240, kColumnAliasText},
                                 {u"Replacement", 240, kColumnReplacement}});
    ResetLines();
    InitializeMetrics();
}

template <>
bool AliasEntryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    MarkSelection(line, cell);
    const CIAlias alias = ChildAt(line);
    if (!alias.get()) return false;
    switch (columnId) {
        case kColumnActive:
            cell.kind = eCellKind_CheckBox;
            cell.checked = alias.getActive() ? 1 : 0;
            break;
        case kColumnAliasText:
            cell.kind = eCellKind_Text;
            cell.text = alias.getText();
            break;
        case kColumnReplacement:
            cell.kind = eCellKind_Text;
            cell.text = alias.getReplace();
            break;
        default:
            break;
    }
    return true;
}

template <>
void AliasEntryList::ActivateCell(TreeListEvent& event) {
    CIAlias alias = ChildAt(event.line);
    if (!alias.get()) return;
    switch (event.columnId) {
        case kColumnActive: {
            // Every selected alias follows the clicked one; the clicked one changes only when selected.
            const bool value = !alias.getActive();
            for (const int64_t line : GetSelectedLines()) {
                CIAlias selected = ChildAt(line);
                // A selected line without an entry is passed over, and the remaining lines still
                // change.
                if (!selected.get()) continue;
                selected.setActive(value);
                InvalidateLine(line, -1);
            }
            break;
        }
        case kColumnAliasText:
            OpenEditor(event.line, event.column, alias.getText());
            break;
        case kColumnReplacement:
            OpenEditor(event.line, event.column, alias.getReplace());
            break;
        default:
            break;
    }
}

template <>
void AliasEntryList::CommitEdit(TreeListEvent& event) {
    CIAlias alias = ChildAt(event.line);
    if (!alias.get()) return;
    const std::u16string text = event.text ? event.text : u"";
    if (event.columnId == kColumnAliasText) alias.setText(text.c_str());
    if (event.columnId == kColumnReplacement) alias.setReplace(text.c_str());
}

// Text and Replacement are both reported as plain text, unlike the Pattern column of the sets.
template <>
int AliasEntryList::IsExpressionCell(TreeListEvent&) {
    return 0;
}

}  // namespace vuna
