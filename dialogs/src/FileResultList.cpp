/*
 * Lists files gathered from several folders, local or remote, with their location as a fifth
 * column. SetFiles copies the entries, drops repeated paths and selects the flagged ones; Resort
 * reorders them when a header is clicked. Entries are held by value and the selection by line
 * number, so a sort has to carry the selection and focus to the new lines. Selection changes and
 * double clicks reach the parent window as commands, and F5 sends it a refresh request.
 */
#include "dialogs/FileResultList.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <set>

#include "dialogs/FileList.h"
#include "dialogs/ListNotification.h"
#include "engine/FormatFileSize.h"
#include "orvik/Calendar.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

// Works through less-than only, so 64-bit values are never squeezed into an int by a subtraction.
template <class T>
int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The upper half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
// Halves 1 and 5 give 4294967301.
uint64_t Ticks(const FileTime& t) { return uint64_t(t.highDateTime) << 32 | t.lowDateTime; }

}  // namespace

FileResultList::~FileResultList() {
    m_entries.clear();
    Clear();
}

void FileResultList::CreateColumns() {
    AddColumn(u"Name", 250, 0, 0, -1, -1, 0);
    AddColumn(u"Type", 120, 1, 0, -1, -1, 0);
    AddColumn(u"Date", 150, 2, 0, -1, -1, 0);
    AddColumn(u"Size", 120, 3, 2, -1, -1, 0);
    AddColumn(u"Location", INT_MAX, 4, 0, -1, -1, 0);
    m_layout.sortColumn = m_sortMode;
}

// Joins folder and name into the path that serves as the key for repeats, the sort key for
// locations and the result handed to the dialog.
std::u16string FileResultList::FullPath(const Orvik::FileFind::Entry& entry) {
    const std::u16string folder = entry.folder.c_str();
    // An address is joined as it stands; a path would take it for a relative name.
    if (FilePathString::isUrlPath(folder))
        return folder + (folder.empty() || folder.back() == u'/' ? u"" : u"/") + entry.name.c_str();
    FilePathString path(folder);
    path.changeDir(entry.name.c_str());
    return std::u16string(path);
}

std::u16string FileResultList::GetParentLocation(const std::u16string& path) {
    if (FilePathString::isUrlPath(path)) {
        const size_t slash = path.rfind(u'/');
        return slash == std::u16string::npos ? path : path.substr(0, slash + 1);
    }
    FilePathString parent(path);
    parent.changeDir(u"..");
    return std::u16string(parent);
}

// The extension includes its dot and starts at the last one: "a.tar.gz" gives ".gz", a name
// without a dot gives empty text, and ".profile" is all extension.
std::u16string FileResultList::GetEntryExtension(const Orvik::FileFind::Entry& entry) {
    const std::u16string_view name = entry.name.c_str();
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot));
}

// Replaces the whole content. Entries keep the order they come in, and of several with the same
// path only the first stays.
void FileResultList::SetFiles(const std::vector<Orvik::FileFind::Entry>& files) {
    m_entries.clear();
    m_entries.reserve(files.size());
    std::set<std::u16string> keys;
    for (const Orvik::FileFind::Entry& file : files) {
        const std::u16string path = FullPath(file);
        // Local names are keyed exactly: two files that differ only in case are two files here.
        if (!keys.insert(path).second) continue;
        if (FilePathString::isUrlPath(path)) {
            // A remote entry is built anew from its joined address, so that folder and name are
            // split the same way however they came in. Date, size and flag are not carried over,
            // and -1 marks that it has no index from a search.
            Orvik::FileFind::Entry remote;
            remote.index = -1;
            const std::u16string name = FileSystem::getFileName(path);
            const std::u16string folder = FileSystem::getFileDirectory(path);
            remote.name = SingleStoredString(name.c_str());
            remote.folder = SingleStoredString(folder.c_str());
            m_entries.push_back(remote);
        } else {
            m_entries.push_back(file);
        }
    }
    if (IsWindow()) SetLineCount(int64_t(m_entries.size()));
    // An old selection refers to the previous entries, so it is dropped together with focus and
    // anchor before the flagged lines are selected.
    if (m_count > 0) {
        Clear();
        m_focusLine = m_anchorLine = -1;
        if (IsWindow()) NotifyFocusChanged();
    }
    for (size_t line = 0; line < m_entries.size(); ++line)
        if (m_entries[line].flag) InsertSelectionBlock(*this, {int64_t(line), int64_t(line)});
    // Lines were added as blocks of one; merging joins neighbours into ranges.
    MergeBlocks();
    if (IsWindow()) InvalidateAll();
}

// Paths are returned in line order of the selection, with lines beyond the entries left out.
std::vector<std::u16string> FileResultList::GetSelectedPaths() const {
    std::vector<std::u16string> paths;
    for (int64_t line : GetSelectedLines())
        if (line >= 0 && size_t(line) < m_entries.size()) paths.push_back(FullPath(m_entries[size_t(line)]));
    return paths;
}

std::u16string FileResultList::CellText(int64_t line, int32_t column) const {
    if (line < 0 || size_t(line) >= m_entries.size()) return {};
    const Orvik::FileFind::Entry& entry = m_entries[size_t(line)];
    switch (column) {
        case 0:
            return entry.name.c_str();
        case 1:
            return GetEntryExtension(entry);
        case 2: {
            // An entry without a time shows no date instead of one at the start of the calendar.
            if (entry.lastWriteTime.highDateTime == 0) return {};
            const FILETIME time{entry.lastWriteTime.lowDateTime, entry.lastWriteTime.highDateTime};
            return Calendar::getTimeString(
                Calendar::fileTimeToSystemTime(Calendar::fileTimeToLocalFileTime(time)));
        }
        case 3:
            // Without a write time the size is not known either, so question marks stand in for a
            // misleading 0.
            return Ticks(entry.lastWriteTime) != 0 ? filelist::FormatFileSize(int64_t(entry.size)) : u"???";
        case 4:
            return GetParentLocation(FullPath(entry));
        default:
            return {};
    }
}

bool FileResultList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    // Refuses lines and columns outside the table, so an outdated paint request cannot read past
    // the entries.
    if (line < 0 || size_t(line) >= m_entries.size() || columnId < 0 || columnId > 4) return false;
    cell.selected = IsLineSelected(line) ? 1 : 0;
    // The cell points into this member, which holds until the next cell is fetched.
    m_cellText = CellText(line, columnId);
    cell.text = m_cellText.c_str();
    if (columnId == 3) cell.format = 2;
    return true;
}

// Says whether l goes before r. The mode's size picks the column and its sign the direction,
// negative being upward: under -5, "C:\a\x" is before "C:\b\x", under 5 after it.
bool FileResultList::CompareEntries(int32_t mode, const Orvik::FileFind::Entry& l,
                                    const Orvik::FileFind::Entry& r) {
    const auto name = [&] { return CompareNamesNoCase(l.name.c_str(), r.name.c_str()); };
    const auto type = [&] { return CompareNamesNoCase(GetEntryExtension(l), GetEntryExtension(r)); };
    const auto time = [&] { return Compare(Ticks(l.lastWriteTime), Ticks(r.lastWriteTime)); };
    const auto size = [&] { return Compare(l.size, r.size); };
    // Joins two paths for a comparison, a cost paid only in modes 5 and -5 because the keys are
    // worked out on demand.
    const auto path = [&] { return CompareNamesNoCase(FullPath(l), FullPath(r)); };
    int keys[5] = {0, 0, 0, 0, 0};
    switch (mode) {
        case -1:
        case 1:
            keys[0] = mode < 0 ? name() : -name();
            keys[1] = time();
            keys[2] = size();
            break;
        case -2:
        case 2:
            keys[0] = mode < 0 ? type() : -type();
            keys[1] = -name();
            keys[2] = time();
            keys[3] = size();
            break;
        case -3:
        case 3:
            keys[0] = mode < 0 ? time() : -time();
            keys[1] = -name();
            keys[2] = size();
            break;
        case -4:
        case 4:
            keys[0] = mode < 0 ? size() : -size();
            keys[1] = time();
            keys[2] = -name();
            break;
        case -5:
        case 5:
            keys[0] = mode < 0 ? path() : -path();
            keys[1] = -name();
            // Here the size key turns with the mode, unlike the later keys of the other columns.
            keys[2] = mode < 0 ? size() : -size();
            keys[3] = time();
            break;
        default:
            break;
    }
    for (int k : keys)
        if (k != 0) return k < 0;
    // The index settles full ties. Remote entries share -1, so two of them that tie on all keys
    // count as equal and may end up in either order.
    return l.index < r.index;
}

// Shares the click cycle of the folder list so both react alike; column 4 fits in as modes 5 and
// -5.
int32_t FileResultList::NextSortMode(int32_t mode, int32_t column) {
    return FileList::NextSortMode(mode, column);
}

void FileResultList::Resort() {
    std::vector<size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const int32_t mode = m_sortMode;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return CompareEntries(mode, m_entries[a], m_entries[b]); });
    // The selection follows the entries it was on.
    std::vector<Orvik::FileFind::Entry> sorted;
    sorted.reserve(order.size());
    std::vector<bool> selected(order.size());
    for (size_t line = 0; line < order.size(); ++line) {
        sorted.push_back(m_entries[order[line]]);
        // The old selection must be read here, before Clear below drops it.
        selected[line] = IsLineSelected(int64_t(order[line]));
    }
    // Without a focused line no entry matches and the focus stays at -1.
    int64_t focus = -1;
    for (size_t line = 0; line < order.size(); ++line)
        if (int64_t(order[line]) == m_focusLine) focus = int64_t(line);
    m_entries = std::move(sorted);
    Clear();
    for (size_t line = 0; line < selected.size(); ++line)
        if (selected[line]) InsertSelectionBlock(*this, {int64_t(line), int64_t(line)});
    MergeBlocks();
    // Set after the selection is rebuilt. The anchor moves along, so a following Shift click
    // extends from the focused entry.
    m_focusLine = m_anchorLine = focus;
    if (m_layout.sortColumn != m_sortMode) m_layout.sortColumn = m_sortMode;
    if (IsWindow()) InvalidateAll();
}

// Does nothing without a window or a parent, so the list can be filled and sorted before it is
// shown.
void FileResultList::SendCommand(int32_t command) {
    if (!IsWindow()) return;
    if (const plat::Hwnd parent = plat::GetParent(GetHwnd()))
        plat::SendMessage(parent, plat::WM_COMMAND, plat::WParam(command), 0);
}

void FileResultList::NotifyListUpdated() { SendCommand(kSelectionChangedCommand); }

// Finds the line a key leads to and selects it. Unknown keys return false and stay open for other
// handling; navigation keys are used up even in an empty list.
bool FileResultList::OnKey(const TreeListEvent& event) {
    const int64_t count = int64_t(m_entries.size());
    const TreeListLayout& layout = Layout();
    int64_t page = 1;
    if (layout.activePane >= 0 && size_t(layout.activePane) < layout.panes.size())
        page = std::max<int64_t>(layout.panes[size_t(layout.activePane)].visibleLines, 1);
    const int64_t focus = m_focusLine;
    int64_t target = -1;
    switch (uint32_t(event.value)) {
        case plat::VK_F5: {
            ListNotification record;
            record.request = ListNotification::kRefresh;
            if (IsWindow()) SendListNotification(GetHwnd(), record);
            return true;
        }
        case plat::VK_UP:
            target = focus < 0 ? 0 : focus - 1;
            break;
        case plat::VK_DOWN:
            target = focus + 1;
            break;
        case plat::VK_PRIOR:
            // Stops at the first line: focus 4 with a page of 10 gives 0.
            target = std::max<int64_t>(focus - page, 0);
            break;
        case plat::VK_NEXT:
            target = focus + page;
            break;
        case plat::VK_HOME:
            target = 0;
            break;
        case plat::VK_END:
            target = count - 1;
            break;
        case 'A':
            // Without Ctrl this is an ordinary letter and is left unhandled.
            if (!event.ctrl || count == 0) return false;
            SelectLine(0, 0, false, false);
            SelectLine(count - 1, 0, true, false);
            return true;
        default:
            return false;
    }
    if (count == 0 || target < 0) return true;
    SelectLine(std::min(target, count - 1), 0, event.shift, event.ctrl);
    return true;
}

bool FileResultList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const bool shown = event.line >= 0 && size_t(event.line) < m_entries.size();
    switch (event.kind) {
        case Kind::KeyDown:
            return OnKey(event);
        case Kind::LeftDown:
            // A press outside the entries is left unhandled and does not touch the selection here.
            if (!shown) return false;
            SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::DoubleClick:
            if (!shown) return false;
            // Only a line outside the selection replaces it; otherwise the files already chosen
            // are confirmed together.
            if (!IsLineSelected(event.line)) {
                ClearSelection(true);
                SelectLine(event.line, 0, false, false);
            }
            SendCommand(plat::IDOK);
            return true;
        case Kind::HeaderClick:
            if (event.column < 0 || event.column > 4) return false;
            m_sortMode = NextSortMode(m_sortMode, event.column);
            Resort();
            return true;
        case Kind::FocusChanged:
            SendCommand(kSelectionChangedCommand);
            return true;
        default:
            return false;
    }
}

}  // namespace vuna
