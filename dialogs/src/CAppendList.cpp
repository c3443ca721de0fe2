#include "dialogs/CAppendList.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/VirtualLineFile.h"
#include "orvik/Calendar.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ColorShading.h"
#include "toolkit/FormatString.h"

namespace vuna {
namespace {

constexpr uint32_t kDragCursor = 10011;
// 100 ns units between 1601 and 1970.
constexpr uint64_t kEpochTicks = 116444736000000000ULL;

uint64_t Ticks(const struct statx_timestamp& t) {
    return kEpochTicks + uint64_t(t.tv_sec) * 10000000ULL + t.tv_nsec / 100;
}

FILETIME AsFileTime(uint64_t ticks) { return FILETIME{uint32_t(ticks & 0xFFFFFFFFu), uint32_t(ticks >> 32)}; }

}  // namespace

plat::MsgId AppendSelChangedMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"AppendList::selChanged");
    return id;
}

std::unique_ptr<AppendEntry> AppendEntry::Make(const std::u16string& path,
                                               const std::vector<std::u16string>& patterns) {
    auto entry = std::make_unique<AppendEntry>();
    entry->path = path;
    const std::string name = Orvik::toUtf8(path);
    struct statx st {};
    if (::statx(AT_FDCWD, name.c_str(), 0, STATX_SIZE | STATX_BTIME | STATX_MTIME, &st) == 0) {
        entry->size = int64_t(st.stx_size);
        // Never the change time: it moves with every rename or permission change.
        entry->creationTime = (st.stx_mask & STATX_BTIME) ? Ticks(st.stx_btime) : Ticks(st.stx_mtime);
        entry->creationLocal = Calendar::fileTimeToSystemTime(
            Calendar::fileTimeToLocalFileTime(AsFileTime(entry->creationTime)));
        VirtualLineFile file(false, name, 262144, 250, false, true);
        if (file.Open(nullptr, false, patterns, false, true) && file.HasTimePattern())
            entry->detectedTime = file.GetFirstTimestamp();
    }
    return entry;
}

CAppendList::CAppendList() { m_themeCellColours = false; }

CAppendList::~CAppendList() {
    m_index.clear();
    m_entries.clear();
    Clear();
}

void CAppendList::RegisterWindowClass() {
    static const bool registered = RegisterDialogClass(kWindowClass);
    (void)registered;
}

void CAppendList::NotifyListUpdated() {
    if (!IsWindow()) return;
    if (const plat::Hwnd parent = plat::GetParent(GetHwnd()))
        plat::SendMessage(parent, AppendSelChangedMessageId(), 0, 0);
}

void CAppendList::Changed() {
    if (!IsWindow()) return;
    SetLineCount(int64_t(m_entries.size()));
    InvalidateAll();
}

std::vector<std::u16string> CAppendList::Paths() const {
    std::vector<std::u16string> paths;
    for (const auto& e : m_entries) paths.push_back(e->path);
    return paths;
}

void CAppendList::AddFile(const std::u16string& path) {
    if (Contains(path)) return;
    Insert(AppendEntry::Make(path, m_patterns));
}

// Equal keys keep the order they had, so that a re-sort never shuffles files the user sees.
void CAppendList::Sort() {
    const bool allDetected =
        std::all_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->detectedTime >= 0; });
    std::stable_sort(m_entries.begin(), m_entries.end(), [allDetected](const auto& a, const auto& b) {
        return allDetected ? a->detectedTime < b->detectedTime : a->creationTime < b->creationTime;
    });
}

void CAppendList::Insert(std::unique_ptr<AppendEntry> entry) {
    if (!entry || Contains(entry->path)) return;
    m_index.emplace(entry->path, entry.get());
    m_entries.push_back(std::move(entry));
    Sort();
    Changed();
}

void CAppendList::RemoveFile(const std::u16string& path) {
    const auto it = m_index.find(path);
    if (it == m_index.end()) return;
    const AppendEntry* gone = it->second;
    m_index.erase(it);
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [gone](const auto& e) { return e.get() == gone; }),
        m_entries.end());
    Changed();
}

void CAppendList::MoveSelected(int64_t delta) {
    const int64_t n = int64_t(m_entries.size());
    if (n < 2) return;
    std::vector<int64_t> lines = GetSelectedLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [n](int64_t l) { return l < 0 || l >= n; }),
                lines.end());
    if (lines.empty() || delta == 0) return;
    std::vector<const AppendEntry*> moved;
    for (int64_t l : lines) moved.push_back(m_entries[size_t(l)].get());
    if (delta > 0) std::reverse(lines.begin(), lines.end());
    for (size_t k = 0; k < lines.size(); ++k) {
        const int64_t from = lines[k];
        const int64_t to =
            delta < 0 ? std::max(from + delta, int64_t(k)) : std::min(from + delta, n - 1 - int64_t(k));
        auto item = std::move(m_entries[size_t(from)]);
        m_entries.erase(m_entries.begin() + from);
        m_entries.insert(m_entries.begin() + to, std::move(item));
    }
    ClearSelection(false);
    for (int64_t l = 0; l < n; ++l)
        if (std::find(moved.begin(), moved.end(), m_entries[size_t(l)].get()) != moved.end())
            SelectLine(l, 0, false, true);
    if (IsWindow()) InvalidateAll();
}

std::u16string CAppendList::CellText(int64_t line, int32_t column) const {
    if (line < 0 || uint64_t(line) >= m_entries.size()) return {};
    const AppendEntry& e = *m_entries[size_t(line)];
    switch (column) {
        case 0: {
            const SYSTEMTIME& t = e.creationLocal;
            return FormatString(u"%04d-%02d-%02d %02d:%02d:%02d.%03d", int(t.wYear), int(t.wMonth),
                                int(t.wDay), int(t.wHour), int(t.wMinute), int(t.wSecond),
                                int(t.wMilliseconds));
        }
        case 1:
            if (e.detectedTime < 0) return u"n/a";
            return Calendar::getLocalString(AsFileTime(uint64_t(e.detectedTime) * 10), false);
        case 2:
            return FormatString(u"%lld kB", (long long)(e.size / 1024));
        default:
            return e.path == m_ownPath ? u"* " + e.path : e.path;
    }
}

bool CAppendList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    cell.selected = IsLineSelected(line);
    if (line < 0 || uint64_t(line) >= m_entries.size()) return false;
    m_cellText = CellText(line, columnId);
    cell.text = m_cellText.c_str();
    cell.kind = eCellKind_Text;
    if (m_entries[size_t(line)]->path == m_ownPath) {
        cell.textColor = ShadeColor(cell.textColor, 10);
        cell.backColor = ShadeColor(cell.backColor, 30);
    }
    return true;
}

bool CAppendList::OnKey(const TreeListEvent& event) {
    const std::vector<int64_t> selected = GetSelectedLines();
    switch (uint32_t(event.value)) {
        case plat::VK_UP:
            if (!selected.empty()) SelectLine(selected.front() - 1, 0, event.shift, event.ctrl);
            break;
        case plat::VK_DOWN:
            SelectLine(selected.empty() ? 0 : selected.back() + 1, 0, event.shift, event.ctrl);
            break;
        case 'A':
            ClearSelection(true);
            if (!m_entries.empty()) {
                SelectLine(0, 0, false, false);
                SelectLine(int64_t(m_entries.size()) - 1, 0, true, false);
            }
            break;
        default:
            break;
    }
    return true;
}

bool CAppendList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    if (event.kind == Kind::KeyDown) return OnKey(event);
    if (event.kind == Kind::MouseReleased) {
        // A release outside the panes or a lost focus ends the drag where it began: the block
        // stays where the user last saw it.
        if (m_dragStart >= 0 && event.line >= 0) MoveSelected(event.line - m_dragStart);
        m_dragStart = -1;
        return true;
    }
    const bool shown = event.line >= 0 && uint64_t(event.line) < m_entries.size();
    if (!shown) return false;
    switch (event.kind) {
        case Kind::LeftDown:
            m_selectedOnPress = false;
            if (!IsLineSelected(event.line)) {
                SelectLine(event.line, 0, event.shift, event.ctrl);
                m_selectedOnPress = true;
            }
            return true;
        case Kind::DragStart:
            m_dragStart = event.line;
            plat::SetCursor(plat::LoadCursor(kDragCursor));
            return false;
        case Kind::MouseHover:
            if (m_dragStart >= 0) plat::SetCursor(plat::LoadCursor(kDragCursor));
            return true;
        case Kind::LeftUp:
            if (m_dragStart >= 0 || m_selectedOnPress)
                m_selectedOnPress = false;
            else
                SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::DoubleClick:
            ClearSelection(true);
            SelectLine(event.line, 0, false, false);
            EnsureLineVisible(event.line, -1);
            return true;
        default:
            InvalidateLine(event.line, -1);
            return true;
    }
}

}  // namespace vuna
