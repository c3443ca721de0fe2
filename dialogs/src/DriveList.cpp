/*
 * Lists the sources of a file system tree, with an optional favorites line, and keeps one of them
 * selected. Fill builds the lines; later SelectSource may add one for a mounted share, and
 * OfferRemove may take one out. A path finds its line by the longest root that contains it.
 * Selection and refresh requests leave through Notify. m_lines and the line count must change
 * together, because cells are asked for by line number.
 */
#include "dialogs/DriveList.h"

#include <algorithm>
#include <climits>

#include "config/AppConfigRoot.h"
#include "dialogs/FolderMemory.h"
#include "dialogs/ListNotification.h"
#include "dialogs/PathSuggestions.h"
#include "orvik/FilePathString.h"
#include "orvik/MountTable.h"
#include "platform/core/Keys.h"
#include "platform/drawing/ImageList.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

namespace {

// A point on no monitor keeps its y and comes into the nearest monitor horizontally.
plat::Point ClampToMonitor(plat::Point point) {
    if (plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONULL)) return point;
    plat::MonitorInfo info;
    const plat::HMonitor nearest = plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONEAREST);
    // The right edge is exclusive, hence the - 1: on a monitor from 0 to 1920, x = 2500 becomes
    // 1919. The maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    if (nearest && plat::GetMonitorInfo(nearest, &info))
        point.x =
            std::clamp(point.x, info.rcMonitor.left, std::max(info.rcMonitor.left, info.rcMonitor.right - 1));
    return point;
}

int32_t VisibleLinesOf(const TreeListLayout& layout) {
    if (layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) return 1;
    // At least 1, so that a page key moves the selection even in a tiny pane.
    return std::max(layout.panes[size_t(layout.activePane)].visibleLines, 1);
}

}  // namespace

DriveList::DriveList()
    : recentSettings([] {
          // Kept as a function, so the settings are looked up at the time of use; without a
          // configuration it yields an empty handle.
          const CIAppConfig config = config::GetAppConfigRoot();
          return config.get() ? config.getRecentSettings() : CIRecentSettings();
      }) {}

void DriveList::Fill(FileSystemTree* tree, bool withFavorites) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    m_imageList = appearance.GetImageList();
    m_iconSize = {};
    if (m_imageList && *m_imageList)
        plat::ImageList_GetIconSize(*m_imageList, &m_iconSize.cx, &m_iconSize.cy);
    AddColumn(u"Source", INT_MAX, 0, 0, -1, -1, 0);
    // Kept for SelectSource, which may add a root later, so the tree has to outlive that use.
    m_tree = tree;
    if (withFavorites) {
        // This line has no source, and that is how the other methods tell it from a drive.
        auto favorites = std::make_shared<DriveInfo>();
        favorites->collection = int32_t(m_lines.size());
        favorites->text = u"Favorites";
        m_lines.push_back(std::move(favorites));
    }
    if (tree) {
        for (const FileSystemEntry::Ptr& root : tree->rootEntries()) {
            auto line = std::make_shared<DriveInfo>();
            line->source = root;
            m_lines.push_back(std::move(line));
        }
    }
    SetLineCount(int64_t(m_lines.size()));
    Redraw(false);
}

// Finds the line whose root contains the path, or -1. Roots can nest, so the longest wins: for
// "/mnt/data/x", the root "/mnt/data" beats "/". Between equal roots the first line stays.
int64_t DriveList::LineOfPath(const std::u16string& path) const {
    int64_t best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const FileSystemEntry::Ptr& source = m_lines[i]->source;
        // Servers added by name ("//srv") hold no local path.
        if (!source) continue;
        const std::u16string root = source->path();
        if (Orvik::MountTable::isPathBelow(path, root) && (best < 0 || root.size() > bestLength)) {
            best = int64_t(i);
            bestLength = root.size();
        }
    }
    return best;
}

bool DriveList::SelectByPath(const std::u16string& path) {
    // Remembered before the lookup, so the folder is kept even if no line matches it.
    LastOpenDialogFolder() = path;
    if (FilePathString::isNetworkPath(path)) {
        // The result is false for network paths even when SelectSource finds a line, so false does
        // not mean that the selection stayed as it was.
        SelectSource(path);
        return false;
    }
    const int64_t line = LineOfPath(path);
    if (line < 0) return false;
    SetSelectedLine(line);
    return true;
}

void DriveList::SelectSource(const std::u16string& path) {
    if (!FilePathString::isNetworkPath(path)) {
        if (const int64_t line = LineOfPath(path); line >= 0) SetSelectedLine(line);
        return;
    }
    // No network browsing: a server path counts only through a mounted share.
    const std::u16string local = Orvik::MountTable::current()->resolveNetworkPath(path);
    // Not reachable through a mounted share: the selection stays as it is.
    if (local.empty()) return;
    if (const int64_t line = LineOfPath(local); line >= 0) {
        // The longest root may belong to a local source that merely contains the mount point, so
        // only a share counts as found.
        if (m_lines[size_t(line)]->source->type() == eShare) {
            SetSelectedLine(line);
            return;
        }
    }
    // A share of the snapshot that the tree has no root for yet (the snapshot was renewed after
    // the tree was made) becomes one.
    if (!m_tree) return;
    const plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    // Holding the snapshot keeps the source pointer below valid, even if the current table is
    // replaced meanwhile.
    const std::shared_ptr<const Orvik::MountTable> mounts = Orvik::MountTable::current();
    const Orvik::MountSource* source = mounts->sourceOf(local);
    if (source && source->kind == Orvik::SourceKind::Network && m_tree->addSource(*source)) {
        auto line = std::make_shared<DriveInfo>();
        // Relies on addSource putting the new root last.
        line->source = m_tree->rootEntries().back();
        m_lines.push_back(std::move(line));
        SetLineCount(int64_t(m_lines.size()));
        SetSelectedLine(int64_t(m_lines.size()) - 1);
    }
    // Reached whether or not a source was added; a return placed before it would leave the wait
    // cursor on.
    plat::SetCursor(previous);
}

DriveInfo* DriveList::GetCurrentInfo() const {
    if (m_selectedLine < 0 || uint64_t(m_selectedLine) >= m_lines.size()) return nullptr;
    return m_lines[size_t(m_selectedLine)].get();
}

std::u16string DriveList::GetCurrentDisplayName() const {
    const DriveInfo* info = GetCurrentInfo();
    return info ? info->GetDisplayName() : std::u16string();
}

void DriveList::Redraw(bool erase) {
    UpdateLayout(-1, false);
    // Without a window only the layout is updated.
    if (IsWindow()) plat::InvalidateRect(GetHwnd(), nullptr, erase);
}

bool DriveList::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    if (line < 0 || uint64_t(line) >= m_lines.size()) return false;
    const DriveInfo& info = *m_lines[size_t(line)];
    // The cell only points to the text and the image number, so both live in members, which the
    // next call overwrites.
    m_text = info.GetDisplayName();
    cell.text = m_text.c_str();
    const int32_t index =
        AppearanceManager::GetInstance().GetImageIndex(uint32_t(info.source ? kSourceIcon : kFavoritesIcon));
    m_cellImage = index >= 0 ? uint32_t(index) : 0xFFFFu;
    cell.images = &m_cellImage;
    cell.imageCount = 1;
    cell.selected = line == m_selectedLine ? 1 : 0;
    return true;
}

// For a current change on a real source, the record carries the source's name and its first value.
// Other requests, and the favorites line, send the selected line number in value2 instead.
void DriveList::Notify(int32_t request) {
    ListNotification record;
    record.request = request;
    const DriveInfo* info = GetCurrentInfo();
    const std::u16string name = info && info->source ? info->source->name() : u"";
    if (request == ListNotification::kCurrentChanged && info && info->source) {
        // The pointer travels as an integer and is valid only until this method returns, so a
        // receiver must copy the text.
        record.value = int64_t(reinterpret_cast<intptr_t>(name.c_str()));
        record.value1 = info->firstValue;
    } else {
        record.value2 = int32_t(m_selectedLine);
    }
    SendListNotification(GetHwnd(), record);
}

void DriveList::MoveTo(int64_t line) {
    // Clamped first: a move past either end onto the current line changes nothing.
    if (m_lines.empty()) return;
    SetSelectedLine(std::clamp<int64_t>(line, 0, int64_t(m_lines.size()) - 1));
}

// The caller must have checked the line. It becomes selected even when no menu follows, and only
// shares can be removed.
void DriveList::OfferRemove(int64_t line) {
    SetSelectedLine(line);
    // This copy keeps the entry alive while the menu is open and identifies it afterwards.
    const DriveInfo::Ptr info = m_lines[size_t(line)];
    if (!info->source || info->source->type() != eShare) return;
    plat::HMenu menu = plat::LoadMenu(kRemoveEntryMenu);
    if (!menu) return;
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kRemoveEntryPopup);
    const plat::Rect rect = GetLineRect(line, -1);
    const plat::Point at = ClampToMonitor(plat::ClientToScreen(GetHwnd(), {rect.left, rect.bottom}));
    // With TPM_RETURNCMD the chosen command comes back as the result, and 0 means the menu was
    // dismissed. Destroying the loaded menu also destroys its popup, so that waits until after
    // this call.
    const uint32_t chosen =
        popup ? plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd()) : 0;
    plat::DestroyMenu(menu);
    if (chosen != kRemoveFromListCommand) return;
    const std::u16string root = info->source->path();
    if (recentSettings) {
        CIRecentSettings recent = recentSettings();
        RemoveStoredOpenPathsBelow(recent, root);
    }
    // Else the next save writes the removed paths back from the memory.
    ForgetDriveFolder(root);
    // Looked up by entry rather than by line number, since the lines may have changed while the
    // menu was open.
    const auto it = std::find(m_lines.begin(), m_lines.end(), info);
    if (it == m_lines.end()) return;
    m_lines.erase(it);
    // The old number would now name the line that moved up, so nothing stays selected. Only the
    // list line goes; the tree's root is not touched here.
    m_selectedLine = -1;
    SetLineCount(int64_t(m_lines.size()));
    Redraw(false);
}

bool DriveList::HandleListEvent(TreeListEvent& event) {
    const int64_t count = int64_t(m_lines.size());
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
            if (event.line < 0 || event.line >= count) return false;
            SetSelectedLine(event.line);
            return true;
        case TreeListEventKind::KeyDown:
            switch (uint32_t(event.value)) {
                case plat::VK_PRIOR:
                    MoveTo(m_selectedLine - VisibleLinesOf(Layout()));
                    return true;
                case plat::VK_NEXT:
                    MoveTo(m_selectedLine + VisibleLinesOf(Layout()));
                    return true;
                case plat::VK_END:
                    MoveTo(count - 1);
                    return true;
                case plat::VK_HOME:
                    MoveTo(0);
                    return true;
                case plat::VK_UP:
                    MoveTo(m_selectedLine - 1);
                    return true;
                case plat::VK_DOWN:
                    MoveTo(m_selectedLine + 1);
                    return true;
                case plat::VK_F5:
                    Notify(ListNotification::kRefresh);
                    return true;
                default:
                    return false;
            }
        case TreeListEventKind::ContextMenu:
            // Returns false even after a removal, and count is then out of date, so it must not be
            // used after this call.
            if (event.line >= 0 && event.line < count) OfferRemove(event.line);
            return false;
        case TreeListEventKind::FocusChanged:
            // Sends nothing while no line is selected.
            if (GetCurrentInfo()) Notify(ListNotification::kCurrentChanged);
            return false;
        default:
            return false;
    }
}

}  // namespace vuna
