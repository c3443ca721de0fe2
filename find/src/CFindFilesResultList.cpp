#include "find/CFindFilesResultList.h"

#include <algorithm>
#include <climits>

#include "engine/FoldedCompare.h"
#include "engine/FormatFileSize.h"
#include "orvik/Calendar.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/shell/Shell.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/SourceReference.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;
using R = CFindFilesResultList;

struct ResultColumn {
    const char16_t* title;
    int32_t width;
    int32_t id;
    int32_t format;
};
constexpr ResultColumn kResultColumns[] = {
    {u"Name", 200, R::kColumnName, 0},      {u"Date", 100, R::kColumnDate, 2},
    {u"Ext.", 100, R::kColumnExt, 0},       {u"Size", 350, R::kColumnSize, 2},
    {u"Folder", 1000, R::kColumnFolder, 0},
};

// A point on no monitor keeps its y and comes into the nearest monitor's work area horizontally.
plat::Point ClampToMonitor(plat::Point point) {
    if (plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONULL)) return point;
    plat::MonitorInfo info;
    const plat::HMonitor nearest = plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONEAREST);
    if (nearest && plat::GetMonitorInfo(nearest, &info))
        point.x = std::clamp(point.x, info.rcWork.left, std::max(info.rcWork.left, info.rcWork.right - 1));
    return point;
}

bool IsSeparator(plat::HMenu menu, int32_t position) {
    const uint32_t state = plat::GetMenuState(menu, uint32_t(position), plat::MF_BYPOSITION);
    return state != plat::kNoMenuItem && (state & plat::MF_SEPARATOR) != 0;
}

// Ordered by the compared value, or on to the next step (ascending) on a tie.
template <class V>
int Order(const V& a, const V& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool CompareFoundEntries(int32_t key, const FileSystemEntry& a, const FileSystemEntry& b) {
    bool descending = key > 0;
    const int32_t first = key < 0 ? -key : key;
    for (int32_t step = first; step >= 1 && step <= 5; ++step) {
        int c = 0;
        switch (step) {
            case 1:
                c = CompareFolded(a.name(), b.name());
                break;
            case 2:
                c = Order(a.time(), b.time());
                break;
            case 3:
                // The column shows the extension, so it sorts by it; ties go on by size.
                c = CompareFolded(a.ext(), b.ext());
                break;
            case 4:
                c = Order(a.size(), b.size());
                break;
            default:
                c = CompareFolded(a.path(), b.path());
                break;
        }
        if (c != 0) return descending ? c > 0 : c < 0;
        descending = false;
    }
    return false;
}

namespace {

R::Services SystemServices() {
    R::Services s;
    s.openDocument = [](const std::u16string& path) { return plat::Shell::OpenDocument(path); };
    s.showInFileManager = [](const std::u16string& path) { plat::Shell::ShowInFileManager(path); };
    s.removeFile = [](const std::u16string& path) { return ::FileSystem::removeFile(path); };
    s.openInEditor = [](const std::u16string& path) { return OpenInEditor(path, 0); };
    return s;
}

}  // namespace

R::Services& R::DesktopServices() {
    static Services services = SystemServices();
    return services;
}

void R::ResetDesktopServices() { DesktopServices() = SystemServices(); }

CFindFilesResultList::CFindFilesResultList() = default;
CFindFilesResultList::~CFindFilesResultList() = default;

void CFindFilesResultList::AddResultColumns() {
    for (const ResultColumn& c : kResultColumns) AddColumn(c.title, c.width, c.id, c.format, -1, -1, 0);
}

int64_t CFindFilesResultList::IndexOf(const EntryPtr& entry) const {
    const auto at = std::find(m_rows.begin(), m_rows.end(), entry);
    return at == m_rows.end() ? -1 : int64_t(at - m_rows.begin());
}

void CFindFilesResultList::AddEntries(std::vector<EntryPtr> found) {
    if (found.empty()) return;
    EntryPtr current;
    const std::vector<int64_t> selected = GetSelectedLines();
    if (!selected.empty() && selected.front() >= 0 && size_t(selected.front()) < m_rows.size())
        current = m_rows[size_t(selected.front())];
    for (EntryPtr& entry : found) m_allEntries.push_back(std::move(entry));
    EntryPtr top;
    if (!m_rows.empty() && !Layout().panes.empty()) {
        const int64_t topLine = Layout().panes.front().topLine;
        if (topLine >= 0 && size_t(topLine) < m_rows.size()) top = m_rows[size_t(topLine)];
    }
    RebuildRows();
    SetLineCount(int64_t(m_allEntries.size()));
    if (top) {
        const int64_t row = IndexOf(top);
        if (row >= 0) SetTopLine(row, 0);
    }
    if (current) {
        const int64_t row = IndexOf(current);
        if (row >= 0) {
            // Without scrolling to it: the top entry just restored stays on top.
            ClearSelection(true);
            InsertSelectionBlock(*this, {row, row});
            m_focusLine = row;
            m_anchorLine = row;
            InvalidateLine(row, -1);
        }
    }
    InvalidateAll();
    if (GetHwnd()) plat::UpdateWindow(GetHwnd());
}

void CFindFilesResultList::Clear() {
    m_allEntries.clear();
    m_rows.clear();
    ClearSelection(true);
    m_focusLine = -1;
    m_anchorLine = -1;
    SetLineCount(0);
    InvalidateAll();
}

void CFindFilesResultList::RebuildRows() {
    for (size_t i = 0; i < m_rows.size(); ++i) m_rows[i]->m_reserved = IsLineSelected(int64_t(i)) ? 1 : 0;
    m_rows = m_allEntries;
    // Stable, so that equal entries keep the order in which they arrived.
    if (m_sortKey != 0) {
        const int32_t key = m_sortKey;
        std::stable_sort(m_rows.begin(), m_rows.end(), [key](const EntryPtr& a, const EntryPtr& b) {
            return CompareFoundEntries(key, *a, *b);
        });
    }
    if (m_count > 0) {
        InvalidateShownSelection(*this, *this, {0, INT64_MAX});
        SelectionBlocks::Clear();
        m_focusLine = -1;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->m_reserved == 0) continue;
        InsertSelectionBlock(*this, {int64_t(i), int64_t(i)});
        InvalidateLine(int64_t(i), -1);
    }
    MergeBlocks();
    InvalidateAll();
}

void CFindFilesResultList::OnHeaderClick(int32_t position) {
    if (position < 0 || position > 5) return;
    const int32_t old = m_sortKey;
    if (m_sortKey == position + 1) {
        m_sortKey = -m_sortKey;
    } else if (m_sortKey == -(position + 1)) {
        m_sortKey = 0;
    } else {
        m_sortKey = position + 1;
    }
    if (Layout().headerVisible && m_sortKey != old) {
        m_layout.sortColumn = m_sortKey;
        InvalidateAll();
    }
    RebuildRows();
}

bool CFindFilesResultList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    if (line < 0 || size_t(line) >= m_rows.size()) return false;
    const FileSystemEntry& entry = *m_rows[size_t(line)];
    cell.selected = IsLineSelected(line) ? 1 : 0;
    cell.kind = eCellKind_Text;
    switch (columnId) {
        case kColumnName:
            cell.text = entry.name();
            m_cellImage = uint32_t(AppearanceManager::GetInstance().GetImageIndex(
                              entry.type() == eDirectory ? kFolderIcon : kFileIcon)) &
                          0xFFFF;
            cell.images = &m_cellImage;
            cell.imageCount = 1;
            break;
        case kColumnDate: {
            const uint64_t time = entry.time();
            // A time below 2^32 other than 0 is no real file time.
            if ((time >> 32) == 0 && time != 0) {
                m_cellText.clear();
            } else {
                m_cellText = Calendar::getTimeString(Calendar::fileTimeToSystemTime(time));
            }
            cell.text = m_cellText.c_str();
            break;
        }
        case kColumnExt:
            cell.text = entry.ext();
            break;
        case kColumnSize:
            m_cellText = filelist::FormatFileSize(int64_t(std::min<uint64_t>(entry.size(), INT64_MAX)));
            cell.text = m_cellText.c_str();
            break;
        case kColumnFolder:
            m_cellText = entry.path();
            cell.text = m_cellText.c_str();
            break;
        default:
            break;
    }
    return true;
}

bool CFindFilesResultList::OnKey(const TreeListEvent& event) {
    const int64_t count = int64_t(m_rows.size());
    const bool shift = (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (plat::GetKeyState(plat::VK_CONTROL) & 0x8000) != 0;
    const int64_t current = m_focusLine;
    int64_t page = 1;
    if (!Layout().panes.empty()) page = std::max<int64_t>(Layout().panes.front().visibleLines - 1, 1);
    int64_t target = -1;
    switch (uint32_t(event.value)) {
        case plat::VK_UP:
            target = current <= 0 ? 0 : current - 1;
            break;
        case plat::VK_DOWN:
            target = current < 0 ? 0 : current + 1;
            break;
        case plat::VK_PRIOR:
            target = std::max<int64_t>(current - page, 0);
            break;
        case plat::VK_NEXT:
            target = current < 0 ? page : current + page;
            break;
        case plat::VK_HOME:
            target = 0;
            break;
        case plat::VK_END:
            target = count - 1;
            break;
        case 'A':
            if (count > 0) {
                SelectLine(0, 0, false, false);
                if (count > 1) SelectLine(count - 1, 0, true, false);
            }
            InvalidateAll();
            return true;
        default:
            return false;
    }
    if (count > 0) SelectLine(std::clamp<int64_t>(target, 0, count - 1), 0, shift, ctrl);
    return true;
}

bool CFindFilesResultList::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case Kind::LeftDown:
            if (event.line < 0 || size_t(event.line) >= m_rows.size()) return false;
            SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::MouseReleased:
            return true;
        case Kind::HeaderClick:
            OnHeaderClick(event.column);
            return true;
        case Kind::KeyDown:
            if (!OnKey(event)) return false;
            if (event.line >= 0) InvalidateLine(event.line, -1);
            return true;
        default:
            break;
    }
    if (event.line < 0 || size_t(event.line) >= m_allEntries.size()) return false;
    switch (event.kind) {
        case Kind::DoubleClick:
            OpenSelected();
            return true;
        case Kind::RightUp:
        case Kind::ContextMenu:
            return ShowContextMenu(event);
        case Kind::DragStart:
            return false;
        default:
            InvalidateLine(event.line, -1);
            return true;
    }
}

void CFindFilesResultList::OpenSelected() {
    for (const int64_t row : GetSelectedLines()) {
        if (row >= 0 && size_t(row) < m_rows.size())
            DesktopServices().openDocument(m_rows[size_t(row)]->path());
    }
}

bool CFindFilesResultList::ShowContextMenu(const TreeListEvent& event) {
    if (!IsLineSelected(event.line)) SelectLine(event.line, 0, false, false);
    const std::vector<int64_t> selected = GetSelectedLines();
    if (selected.empty() || selected.front() < 0) return false;
    const plat::HMenu menu = plat::LoadMenu(kMenuResource);
    if (!menu) return false;
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kMenuPopup);
    if (!popup) {
        plat::DestroyMenu(menu);
        return false;
    }
    if (selected.size() != 1) plat::DeleteMenu(popup, kCommandOpenLocation, plat::MF_BYCOMMAND);
    const bool anyFolder = std::any_of(selected.begin(), selected.end(), [this](int64_t row) {
        return size_t(row) < m_rows.size() && m_rows[size_t(row)]->type() == eDirectory;
    });
    if (anyFolder) {
        for (const uint32_t id : {kCommandDelete, kCommandOpen, kCommandEdit})
            plat::DeleteMenu(popup, id, plat::MF_BYCOMMAND);
    }
    for (int32_t i = plat::GetMenuItemCount(popup) - 1; i >= 0; --i) {
        const int32_t count = plat::GetMenuItemCount(popup);
        if (i >= count || !IsSeparator(popup, i)) continue;
        if (i == 0 || i == count - 1 || IsSeparator(popup, i - 1))
            plat::DeleteMenu(popup, uint32_t(i), plat::MF_BYPOSITION);
    }
    const plat::Point at = ClampToMonitor(event.screenPoint);
    const uint32_t chosen = plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd());
    plat::DestroyMenu(menu);
    if (chosen == 0) return false;
    CarryOut(chosen);
    return true;
}

void CFindFilesResultList::CarryOut(uint32_t command) {
    std::vector<EntryPtr> entries;
    for (const int64_t row : GetSelectedLines()) {
        if (row >= 0 && size_t(row) < m_rows.size()) entries.push_back(m_rows[size_t(row)]);
    }
    Services& services = DesktopServices();
    switch (command) {
        case kCommandOpenLocation:
            for (const EntryPtr& e : entries) services.showInFileManager(e->path());
            break;
        case kCommandCopyPath: {
            const bool ctrl = (plat::GetKeyState(plat::VK_CONTROL) & 0x8000) != 0;
            std::u16string text;
            for (const EntryPtr& e : entries) {
                if (!text.empty()) text += u'\n';
                text += e->path();
            }
            if (ctrl && !text.empty()) {
                std::u16string doubled;
                for (const char16_t c : text) {
                    doubled += c;
                    if (c == u'\\') doubled += c;
                }
                text = std::move(doubled);
            }
            Orvik::ClipboardHelper::copyString(text, false, uint64_t(GetHwnd().ToLParam()));
            break;
        }
        case kCommandDelete: {
            if (entries.empty()) break;
            const int count = int(entries.size());
            const std::u16string text =
                Orvik::format(u"Are you sure that you want delete %d file%s?", count, count > 1 ? u"s" : u"");
            if (plat::MessageBox(GetHwnd(), text, u"Delete files?",
                                 plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) != plat::IDYES)
                break;
            std::vector<EntryPtr> removed;
            for (const EntryPtr& e : entries) {
                if (services.removeFile(e->path())) removed.push_back(e);
            }
            const auto gone = [&removed](const EntryPtr& e) {
                return std::find(removed.begin(), removed.end(), e) != removed.end();
            };
            std::erase_if(m_rows, gone);
            std::erase_if(m_allEntries, gone);
            SetLineCount(int64_t(m_rows.size()));
            ClearSelection(true);
            InvalidateAll();
            break;
        }
        case kCommandEdit:
            for (const EntryPtr& e : entries) services.openInEditor(e->path());
            break;
        case kCommandOpen:
            for (const EntryPtr& e : entries) {
                const std::u16string path = e->path();
                if (m_mainFrame)
                    plat::SendMessage(m_mainFrame, OpenFileMessageId(), 0, plat::PackPointer(path.c_str()));
            }
            break;
        default:
            break;
    }
}

}  // namespace vuna
