/*
 * Shows the file entries of a favorite set as a grid of pattern, open mark, time filter and date
 * offset, and lets the user edit them in place. Painting pulls a cell from its entry, activating a
 * cell toggles it or opens an input, and the committed text is written back to the entry, after
 * which the parent is told. The time filter is stored as minutes and shown by a name from one
 * fixed table. Entries whose pattern is an address have no time filter and no folder icon.
 */
#include "dialogs/FavoriteEntryList.h"

#include <cstdio>

#include "config/AppConfigRoot.h"
#include "dialogs/DialogNumbers.h"
#include "dialogs/FavoriteFileChooser.h"
#include "orvik/FilePathString.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// A null pattern counts as an empty path, so callers need not check for it first.
bool IsUrl(const CIFavoriteFileEntry& entry) {
    const char16_t* pattern = entry.getPattern();
    return FilePathString::isUrlPath(pattern ? pattern : u"");
}

// The number text of a cell lives until the next paint of the list.
std::u16string& NumberText() {
    // The cell only points into this one shared buffer, so fetching another date offset cell
    // overwrites the text.
    static std::u16string text;
    return text;
}

}  // namespace

const std::vector<TimeFilterChoice>& TimeFilterChoices() {
    // "30 days" has always been 45600 minutes; stored values depend on it.
    static const std::vector<TimeFilterChoice> choices{
        {u" none ", 0},     {u"1 hour", 60},     {u"24 hours", 1440}, {u"48 hours", 2880},
        {u"1 week", 10080}, {u"30 days", 45600}, {u"1 year", 525600},
    };
    return choices;
}

// Built once from the choices and in their order, so the combo cannot offer a name that
// TimeFilterMinutes does not know.
const std::vector<std::u16string>& TimeFilterNames() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> list;
        for (const TimeFilterChoice& choice : TimeFilterChoices()) list.emplace_back(choice.name);
        return list;
    }();
    return names;
}

// Minutes outside the table show as the first choice: a stored 120 reads " none ", while 45600
// reads "30 days".
const char16_t* TimeFilterName(int32_t minutes) {
    for (const TimeFilterChoice& choice : TimeFilterChoices())
        if (choice.minutes == minutes) return choice.name;
    return TimeFilterChoices().front().name;
}

// The whole name must match, including the spaces around " none "; other text gives 0, the value
// of " none ".
int32_t TimeFilterMinutes(const std::u16string& name) {
    for (const TimeFilterChoice& choice : TimeFilterChoices())
        if (name == choice.name) return choice.minutes;
    return 0;
}

template <>
const char16_t* FavoriteEntryList::GetWndClassName() {
    return u"FavoriteFileEntryList";
}

template <>
void FavoriteEntryList::AttachParent(CIFavoriteSet parent) {
    KeepParent(std::move(parent), 0);
    // Not a column that takes what the others leave: that would override the width the setup
    // dialog restores for it.
    AddColumn(u"Pattern / Path", 300, kFavoriteColumnPattern, 0, -1, -1, 0);
    AddColumn(u"Open", 50, kFavoriteColumnOpen, 0, -1, -1, 0);
    AddColumn(u"Time filter", 80, kFavoriteColumnTimeFilter, 0, -1, -1, 0);
    AddColumn(u"Date offset", 80, kFavoriteColumnDateOffset, 0, -1, -1, 0);
    ResetLines();
    InitializeMetrics();
}

template <>
bool FavoriteEntryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    MarkSelection(line, cell);
    const CIFavoriteFileEntry entry = ChildAt(line);
    if (!entry.get()) return false;
    switch (columnId) {
        case kFavoriteColumnPattern:
            cell.kind = eCellKind_Text;
            cell.text = entry.getPattern();
            // The icon goes after the text because AfterListEvent recognises it as the first image
            // from the right edge.
            if (!IsUrl(entry)) {
                ShowCellIcon(cell, kOpenFolderIcon);
                cell.imagesAfterText = 1;
            }
            break;
        case kFavoriteColumnOpen:
            cell.kind = eCellKind_CheckBox;
            cell.checked = entry.getOpen() ? 1 : 0;
            break;
        case kFavoriteColumnTimeFilter:
            cell.kind = eCellKind_Text;
            cell.text = IsUrl(entry) ? u"n/a" : TimeFilterName(entry.getTimeOffset());
            break;
        case kFavoriteColumnDateOffset: {
            char digits[16];
            // The longest value, -2147483648, takes 11 characters plus the terminator, so 16 are
            // enough.
            std::snprintf(digits, sizeof digits, "%d", entry.getDateOffset());
            NumberText().assign(digits, digits + std::char_traits<char>::length(digits));
            cell.kind = eCellKind_Text;
            cell.text = NumberText().c_str();
            break;
        }
        default:
            break;
    }
    return true;
}

// The open mark changes at once, while the other columns only open an input whose text comes back
// through CommitEdit.
template <>
void FavoriteEntryList::ActivateCell(TreeListEvent& event) {
    CIFavoriteFileEntry entry = ChildAt(event.line);
    if (!entry.get()) return;
    switch (event.columnId) {
        case kFavoriteColumnPattern:
            OpenEditor(event.line, event.column, entry.getPattern());
            break;
        case kFavoriteColumnOpen:
            entry.toggleOpen();
            InvalidateLine(event.line, -1);
            NotifyParentChanged();
            break;
        case kFavoriteColumnTimeFilter:
            if (!IsUrl(entry))
                OpenCombo(event.line, event.column, TimeFilterName(entry.getTimeOffset()), TimeFilterNames());
            break;
        case kFavoriteColumnDateOffset: {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", entry.getDateOffset());
            const std::u16string text(digits, digits + std::char_traits<char>::length(digits));
            OpenEditor(event.line, event.column, text);
            break;
        }
        default:
            break;
    }
}

template <>
void FavoriteEntryList::CommitEdit(TreeListEvent& event) {
    CIFavoriteFileEntry entry = ChildAt(event.line);
    if (!entry.get()) return;
    // Null text counts as empty, which clears the pattern or sets the time filter to 0.
    const std::u16string text = event.text ? event.text : u"";
    switch (event.columnId) {
        case kFavoriteColumnPattern:
            entry.setPattern(text.c_str());
            break;
        case kFavoriteColumnDateOffset:
            entry.setDateOffset(LeadingInt(text));
            break;
        case kFavoriteColumnTimeFilter:
            entry.setTimeOffset(TimeFilterMinutes(text));
            break;
        default:
            // Leaves before the repaint and the notice, since nothing was written.
            return;
    }
    InvalidateLine(event.line, -1);
    NotifyParentChanged();
}

template <>
int FavoriteEntryList::IsExpressionCell(TreeListEvent&) {
    return 0;
}

// A click on the folder icon of a local entry asks for files: the first becomes the entry, the
// others new entries at the end.
template <>
bool FavoriteEntryList::AfterListEvent(TreeListEvent& event, bool result) {
    // Anything but a press on the folder icon passes through with the result the caller handed in.
    if (event.kind != TreeListEventKind::LeftDown || !IsValidLine(event.line) ||
        event.columnId != kFavoriteColumnPattern || event.iconFromRight != 0)
        return result;
    CIFavoriteFileEntry entry = ChildAt(event.line);
    if (!entry.get() || IsUrl(entry)) return result;
    CIAppConfig root = config::GetAppConfigRoot();
    CIRecentSettings recent = root.get() ? root.getRecentSettings() : CIRecentSettings();
    std::u16string start = entry.getPattern() ? entry.getPattern() : u"";
    // An entry without a pattern starts in the folder last used for opening files, if one is
    // remembered.
    if (start.empty() && recent.get() && recent.getLastFileOpenPath()) start = recent.getLastFileOpenPath();
    const std::vector<std::u16string> files = ChooseFavoriteFiles(start, false);
    // The dialog ran modally: the set may have changed meanwhile.
    if (files.empty() || !m_parent.get()) return result;
    if (recent.get()) {
        // Stepping up from the first chosen file leaves its folder, which is remembered as the
        // start for entries that are still empty.
        FilePathString folder(files.front());
        folder.changeDir(u"..");
        recent.setLastFileOpenPath(folder.c_str());
    }
    entry.setPattern(files.front().c_str());
    for (size_t i = 1; i < files.size(); ++i) {
        CIFavoriteFileEntry added = m_parent.createFilePattern();
        if (added.get()) added.setPattern(files[i].c_str());
        // The line count follows the additions, so the new entries have their lines before the
        // repaint below.
        SetLineCount(int64_t(Count()));
    }
    InvalidateAll();
    // The dialog's other panes list the set's files: they must hear of the change too.
    NotifyParentChanged();
    return result;
}

}  // namespace vuna
