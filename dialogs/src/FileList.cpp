/*
 * Lists the files of one folder, filtered by name masks and age, sorted by a chosen column, and
 * kept current by a folder watcher. SetFolder fills m_all with the folder's files; ApplyFilter
 * copies the matching ones to m_shown, and SortShown orders them. Line numbers index m_shown, so
 * code that refills or reorders it must clear or rebuild the selection too. Folder changes are
 * only counted until a timer turns them into one refresh request. The dialog hears of selection
 * changes, double clicks and refresh requests through messages to the parent window.
 */
#include "dialogs/FileList.h"

#include <algorithm>
#include <climits>
#include <set>

#include "dialogs/ListNotification.h"
#include "dialogs/PathSuggestions.h"
#include "engine/FormatFileSize.h"
#include "engine/internal/FolderWatcher.h"
#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"
#include "orvik/SplitString.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
// Folds only A to Z, so other letters compare by their code and the order does not depend on the
// locale. A name that is a prefix of the other comes first: "Ab" is before "abc".
int CompareNamesNoCase(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// Three-way result built from less-than alone, which avoids the wraparound that subtracting
// unsigned times or sizes would bring.
template <class T>
int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

FileList::FileList() = default;

// Watching ends first, so that the watch thread cannot reach the list while its entries are being
// torn down.
FileList::~FileList() {
    StopWatching();
    m_shown.clear();
    m_all.clear();
    Clear();
}

void FileList::StopWatching() {
    // Returns once the watch thread can no longer call this list.
    if (m_watching) FolderWatcher::Instance().UnregisterFile(this);
    m_watching = false;
}

// The ids 0 to 3 are the column numbers that CellText and the sort modes count on. The change
// timer needs a window, so without one a folder change is not reported.
void FileList::CreateColumns() {
    AddColumn(u"Name", 250, 0, 0, -1, -1, 0);
    AddColumn(u"Type", 120, 1, 0, -1, -1, 0);
    AddColumn(u"Date", 150, 2, 0, -1, -1, 0);
    AddColumn(u"Size", 120, 3, 2, -1, -1, 0);
    if (IsWindow()) plat::SetTimer(GetHwnd(), kChangeTimer, kChangePeriodMs);
    UpdateSortMark();
}

// Reloads the folder from its children. With keepSelection the same folder is read again and the
// selected files are found again by path; without it, setting the current folder again does
// nothing.
void FileList::SetFolder(const FileSystemEntry::Ptr& folder, bool keepSelection) {
    if (!keepSelection && folder && folder == m_folder) return;
    StopWatching();
    // A null folder ends the watch but leaves the entries on display.
    if (!folder) return;
    const std::u16string path = folder->path();
    m_watching = FolderWatcher::Instance().RegisterFolder(Orvik::toUtf8(path), this);
    m_folder = folder;
    // The paths must be collected before m_shown is cleared, because the selection holds only line
    // numbers into it.
    std::set<std::u16string> kept;
    if (keepSelection)
        for (const std::u16string& p : GetSelectedPaths()) kept.insert(p);
    m_all.clear();
    m_shown.clear();
    // A dropped selection reaches the dialog as command 108.
    ClearSelection(false);
    for (const FileSystemEntry::Ptr& child : folder->children()) {
        if (child->type() != eFile) continue;
        auto file = std::dynamic_pointer_cast<FindFileEntry>(child);
        if (!file) continue;
        auto entry = std::make_shared<FileListEntry>();
        entry->file = file;
        const std::u16string name = file->name();
        entry->icon = FileSystemTree::registerIcon(file->path());
        // The extension is the tail of the name, so its start is the name's length less the
        // extension's.
        entry->extensionOffset = int32_t(name.size() - FileSystem::getFileExtension(name).size());
        m_all.push_back(std::move(entry));
    }
    ApplyFilter();
    SortShown();
    UpdateSortMark();
    if (IsWindow()) {
        InvalidateAll();
        SetLineCount(int64_t(m_shown.size()));
    }
    if (!kept.empty()) {
        // The last argument adds to the selection instead of replacing it, so all the files found
        // again end up selected.
        for (size_t line = 0; line < m_shown.size(); ++line)
            if (kept.count(m_shown[line]->file->path())) SelectLine(int64_t(line), 0, false, true);
    }
    if (IsWindow()) InvalidateAll();
}

// Patterns are separated by semicolons, and a file needs to match only one of them. An age of 0
// means no limit. The entries stay in m_all, so a wider filter brings files back without reading
// the folder again.
void FileList::SetFilter(std::u16string_view patterns, uint32_t ageMinutes) {
    m_ageLimit = ageMinutes;
    m_patterns = splitString(patterns, u";", INT_MAX, true);
    ApplyFilter();
    SortShown();
    UpdateSortMark();
    if (IsWindow()) {
        InvalidateAll();
        SetLineCount(int64_t(m_shown.size()));
    }
}

uint64_t FileList::CutOffTime() const {
    const uint32_t now = minuteClock ? minuteClock() : Calendar::now(false);
    // Minutes are unsigned, so a limit beyond the clock is held at 0 instead of wrapping: now 100
    // with limit 150 gives 0, with limit 30 it gives 70.
    const uint32_t minutes = now > m_ageLimit ? now - m_ageLimit : 0;
    return Calendar::getFileTimeFromMinutes64(minutes);
}

// An entry must pass both tests. An empty pattern list lets any name through, and a file written
// exactly at the cut-off is already too old.
bool FileList::Matches(const FileListEntry& entry, uint64_t cutOff) const {
    if (!m_patterns.empty()) {
        const std::u16string_view name = entry.file->name();
        const bool named = std::any_of(m_patterns.begin(), m_patterns.end(), [&](const std::u16string& p) {
            return FileSystem::matchesMask(name, p);
        });
        if (!named) return false;
    }
    return m_ageLimit == 0 || entry.file->last_write_time() > cutOff;
}

// Drops the selection first, since its line numbers mean nothing after the refill. The entries
// come out in the order of m_all, so callers sort afterwards.
void FileList::ApplyFilter() {
    ClearSelection(false);
    m_shown.clear();
    // Taken once, so that all entries are measured against the same moment.
    const uint64_t cutOff = CutOffTime();
    for (const FileListEntry::Ptr& entry : m_all)
        if (Matches(*entry, cutOff)) m_shown.push_back(entry);
    if (IsWindow()) SetLineCount(int64_t(m_shown.size()));
}

// The mode is the column number plus one; negative sorts upward and positive downward. With mode
// 4, sizes 10 and 20 give size() -1, negated to 1, so the smaller file does not go first. The sign
// turns only the first key: the later ones keep their direction in both modes.
bool FileList::CompareEntries(int32_t mode, const FileListEntry& l, const FileListEntry& r) {
    const FindFileEntry& a = *l.file;
    const FindFileEntry& b = *r.file;
    const auto name = [&] { return CompareNamesNoCase(a.name(), b.name()); };
    const auto type = [&] { return CompareNamesNoCase(l.Extension(), r.Extension()); };
    const auto time = [&] { return Compare(a.last_write_time(), b.last_write_time()); };
    const auto size = [&] { return Compare(a.size(), b.size()); };
    const auto index = [&] { return Compare(a.index(), b.index()); };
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
        default:
            break;
    }
    // The first key that differs decides. Full ties fall to the entry index, which also gives the
    // whole order for an unknown mode.
    for (int k : keys)
        if (k != 0) return k < 0;
    return index() < 0;
}

void FileList::SortShown() {
    const int32_t mode = m_sortMode;
    std::sort(m_shown.begin(), m_shown.end(),
              [mode](const FileListEntry::Ptr& l, const FileListEntry::Ptr& r) {
                  return CompareEntries(mode, *l, *r);
              });
}

// Brings the header's mark in line with the sort mode and repaints only if it was different.
void FileList::UpdateSortMark() {
    if (m_layout.sortColumn != m_sortMode) {
        m_layout.sortColumn = m_sortMode;
        if (IsWindow()) InvalidateAll();
    }
}

void FileList::SetSortMode(int32_t mode) {
    m_sortMode = mode;
    Resort();
}

// Remembers the selected and focused entries by address, sorts, then looks up their new lines. The
// addresses stay good because sorting only reorders the shared pointers.
void FileList::Resort() {
    // The selection follows the entries, so that OK gives the files the user chose.
    std::vector<const FileListEntry*> chosen;
    for (int64_t line : GetSelectedLines())
        if (line >= 0 && size_t(line) < m_shown.size()) chosen.push_back(m_shown[size_t(line)].get());
    const FileListEntry* focused = m_focusLine >= 0 && size_t(m_focusLine) < m_shown.size()
                                       ? m_shown[size_t(m_focusLine)].get()
                                       : nullptr;
    SortShown();
    UpdateSortMark();
    if (!chosen.empty()) {
        // The old blocks name lines from before the sort, so the selection is rebuilt line by line
        // and neighbouring lines are then merged.
        Clear();
        for (size_t line = 0; line < m_shown.size(); ++line)
            if (std::find(chosen.begin(), chosen.end(), m_shown[line].get()) != chosen.end())
                InsertSelectionBlock(*this, {int64_t(line), int64_t(line)});
        MergeBlocks();
    }
    if (focused)
        for (size_t line = 0; line < m_shown.size(); ++line)
            if (m_shown[line].get() == focused) m_focusLine = m_anchorLine = int64_t(line);
    if (IsWindow()) InvalidateAll();
}

// Gives the mode after a click on a column header. Clicks on the date header go from 3 to -3 and
// then back to -1, name upward. The name column just flips between 1 and -1, and a column not
// sorted by yet starts downward.
int32_t FileList::NextSortMode(int32_t mode, int32_t column) {
    const int32_t k = mode < 0 ? -mode : mode;
    if (k == 1) return column == 0 ? -mode : column + 1;
    if (column + 1 == k) return mode > 0 ? -mode : -1;
    return column + 1;
}

void FileList::SelectSingle(int64_t line) {
    // A line past the end becomes the last one; in an empty list that is -1, and nothing happens.
    line = std::min(line, int64_t(m_shown.size()) - 1);
    if (line < 0) return;
    ClearSelection(true);
    if (line == m_focusLine) return;
    SelectLine(line, 0, false, false);
}

// Finds the first shown name that begins with the text, ignoring the case of A to Z, and returns
// its line, or -1 if there is none. Empty text matches the first line.
int64_t FileList::SearchByString(std::u16string_view text) {
    for (size_t line = 0; line < m_shown.size(); ++line) {
        const std::u16string_view name = m_shown[line]->file->name();
        if (name.size() >= text.size() && CompareNamesNoCase(name.substr(0, text.size()), text) == 0) {
            SelectSingle(int64_t(line));
            return int64_t(line);
        }
    }
    return -1;
}

void FileList::SelectByName(std::u16string_view name) {
    for (size_t line = 0; line < m_shown.size(); ++line) {
        if (CompareNamesNoCase(m_shown[line]->file->name(), name) == 0) {
            SelectSingle(int64_t(line));
            return;
        }
    }
}

// Lines outside m_shown are skipped, so a selection left over from a longer list cannot read past
// the end.
std::vector<std::u16string> FileList::GetSelectedPaths() const {
    std::vector<std::u16string> paths;
    for (int64_t line : GetSelectedLines())
        if (line >= 0 && size_t(line) < m_shown.size()) paths.push_back(m_shown[size_t(line)]->file->path());
    return paths;
}

std::u16string FileList::CellText(int64_t line, int32_t column) const {
    if (line < 0 || size_t(line) >= m_shown.size()) return {};
    const FileListEntry& entry = *m_shown[size_t(line)];
    switch (column) {
        case 0:
            return entry.file->name();
        case 1:
            return std::u16string(entry.Extension());
        case 2: {
            const FILETIME time = entry.file->last_write_filetime();
            // A zero upper half stands for no known time and leaves the cell blank.
            if (time.dwHighDateTime == 0) return {};
            return Calendar::getTimeString(
                Calendar::fileTimeToSystemTime(Calendar::fileTimeToLocalFileTime(time)));
        }
        case 3:
            return filelist::FormatFileSize(int64_t(entry.file->size()));
        default:
            return {};
    }
}

bool FileList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    if (line < 0 || size_t(line) >= m_shown.size() || columnId < 0 || columnId > 3) return false;
    cell.selected = IsLineSelected(line) ? 1 : 0;
    // The cell keeps only pointers, so text and image index live in members and hold until the
    // next cell is asked for.
    m_cellText = CellText(line, columnId);
    cell.text = m_cellText.c_str();
    if (columnId == 0) {
        int32_t index = m_shown[size_t(line)]->icon.iconIndex;
        // Without an icon of the desktop's for the type, the program's document picture.
        if (index < 0) index = AppearanceManager::GetInstance().GetImageIndex(uint32_t(kDocumentIcon));
        m_cellImage = index >= 0 ? uint32_t(index) : 0xFFFFu;
        cell.images = &m_cellImage;
        cell.imageCount = 1;
    }
    if (columnId == 3) cell.format = 2;
    return true;
}

// Goes straight to the parent and returns after it has been handled, so the parent may already
// have changed this list by then.
void FileList::SendCommand(int32_t command) {
    if (!IsWindow()) return;
    if (const plat::Hwnd parent = plat::GetParent(GetHwnd()))
        plat::SendMessage(parent, plat::WM_COMMAND, plat::WParam(command), 0);
}

void FileList::NotifyListUpdated() { SendCommand(kSelectionChangedCommand); }

void FileList::SendRefresh() {
    if (!IsWindow()) return;
    ListNotification record;
    record.request = ListNotification::kRefresh;
    SendListNotification(GetHwnd(), record);
}

void FileList::OnChangeTimer() {
    // Reading and zeroing in one step merges however many changes were counted since the last tick
    // into one refresh, without losing one that arrives in between.
    if (m_changes.exchange(0) > 0) SendRefresh();
}

bool FileList::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                    plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Only the change timer: the tree-list's own timers go on below.
    if (mapId == 0 && msg == plat::WM_TIMER && wParam == kChangeTimer) {
        OnChangeTimer();
        result = 0;
        return true;
    }
    return CTreeListView<FileList>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

// Turns a key into a target line and selects it with the state of Shift and Ctrl. A true result
// means the key is used up, even where the selection cannot move.
bool FileList::OnKey(const TreeListEvent& event) {
    const int64_t count = int64_t(m_shown.size());
    const TreeListLayout& layout = Layout();
    // A page is at least one line, so Page Up and Page Down still move when no pane is active or
    // it shows no full line.
    int64_t page = 1;
    if (layout.activePane >= 0 && size_t(layout.activePane) < layout.panes.size())
        page = std::max<int64_t>(layout.panes[size_t(layout.activePane)].visibleLines, 1);
    const int64_t focus = m_focusLine;
    int64_t target = -1;
    switch (uint32_t(event.value)) {
        case plat::VK_F5:
            SendRefresh();
            return true;
        case plat::VK_UP:
            target = focus < 0 ? 0 : focus - 1;
            break;
        case plat::VK_DOWN:
            target = focus + 1;
            break;
        case plat::VK_PRIOR:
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
            if (!event.ctrl || count == 0) return false;
            // Selecting the first line alone sets the start of the range, and the second call
            // extends it to the last line as Shift would.
            SelectLine(0, 0, false, false);
            SelectLine(count - 1, 0, true, false);
            return true;
        default:
            return false;
    }
    if (count == 0 || target < 0) return true;
    // Down, Page Down and End may aim past the end and are held at the last line: focus 18 with a
    // page of 10 in 20 lines gives 19.
    SelectLine(std::min(target, count - 1), 0, event.shift, event.ctrl);
    return true;
}

bool FileList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const bool shown = event.line >= 0 && size_t(event.line) < m_shown.size();
    switch (event.kind) {
        case Kind::KeyDown:
            return OnKey(event);
        case Kind::LeftDown:
            if (!shown) {
                // Empty space drops the selection; the name field keeps its text.
                ClearSelection(true);
                return true;
            }
            SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::DoubleClick:
            if (!shown) return false;
            // A double click inside a multiple selection leaves it whole, so that OK takes all the
            // selected files.
            if (!IsLineSelected(event.line)) SelectSingle(event.line);
            SendCommand(plat::IDOK);
            return true;
        case Kind::HeaderClick:
            if (event.column < 0 || event.column > 3) return false;
            // The mode must change before Resort, which reads it from the member.
            m_sortMode = NextSortMode(m_sortMode, event.column);
            Resort();
            return true;
        case Kind::FocusChanged:
            SendCommand(kSelectionChangedCommand);
            return true;
        case Kind::TypeAhead:
            if (event.text) SearchByString(event.text);
            return true;
        default:
            return false;
    }
}

}  // namespace vuna
