/*
 * Shows the folders of one source as a tree flattened into lines. The entries hold the tree and
 * its expanded flags, while m_lines holds the visible entries in display order. After a flag
 * changes, Rebuild must run before line numbers are used again, because it renumbers the entries.
 * The selection is a line number, moved by mouse, keys, type-ahead or a path given from outside.
 * When FocusChanged arrives, the path of the selected folder is sent out as a notification.
 */
#include "dialogs/DirectoryList.h"

#include <algorithm>
#include <climits>

#include "dialogs/ListNotification.h"
#include "dialogs/PathSuggestions.h"
#include "orvik/DebugMessenger.h"
#include "orvik/NameCompare.h"
#include "platform/core/Keys.h"
#include "platform/drawing/ImageList.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

namespace {

// Adds an entry ahead of its children, depth first. A collapsed entry ends its branch, so nothing
// below it is loaded from disk here.
void AddVisible(const DirectoryListEntry::Ptr& entry, std::vector<DirectoryListEntry::Ptr>& lines) {
    lines.push_back(entry);
    if (!entry->expanded) return;
    entry->LoadChildren();
    for (const DirectoryListEntry::Ptr& child : entry->children) AddVisible(child, lines);
}

int32_t VisibleLinesOf(const TreeListLayout& layout) {
    // The result is at least 1, so the page keys still move when no pane is active or the pane is
    // very small.
    if (layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) return 1;
    return std::max(layout.panes[size_t(layout.activePane)].visibleLines, 1);
}

}  // namespace

void DirectoryList::InitColumns() {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    m_imageList = appearance.GetImageList();
    m_iconSize = {};
    if (m_imageList && *m_imageList)
        plat::ImageList_GetIconSize(*m_imageList, &m_iconSize.cx, &m_iconSize.cy);
    AddColumn(u"Directories", INT_MAX, 0, 0, -1, -1, 0);
}

void DirectoryList::SetSource(const FileSystemEntry::Ptr& source) {
    // Setting the same source again keeps the opened folders and the selection.
    if (source == m_source) return;
    m_source = source;
    // The old line numbers name folders of another source.
    m_selectedLine = -1;
    m_root = source ? std::make_shared<DirectoryListEntry>(source, nullptr) : nullptr;
    // The root starts open, and neither the Left key nor a click on its expander closes it.
    if (m_root) m_root->expanded = true;
    Rebuild();
}

// Renews the visible lines from the expanded flags. The selected line number is left as it is, so
// a caller that adds or removes lines above the selection has to set it again.
void DirectoryList::Rebuild() {
    m_lines.clear();
    if (m_root) AddVisible(m_root, m_lines);
    // SelectNames and RevealEntry read this number. An entry inside a collapsed branch keeps an
    // old one, so it holds only for visible entries.
    for (size_t i = 0; i < m_lines.size(); ++i) m_lines[i]->line = int32_t(i);
    SetLineCount(int64_t(m_lines.size()));
    UpdateLayout(-1, false);
    InvalidateAll();
}

int64_t DirectoryList::SelectPath(const std::u16string& path, bool keepCollapsed) {
    if (path.empty()) return -1;
    const std::vector<std::u16string> names = FilePathString::getNames(path);
    return names.empty() ? -1 : SelectNames(names, keepCollapsed);
}

// Walks down from the root by name and selects the deepest folder reached. With the root at
// "/home/me", the names home, me, docs lead to docs. If nothing matches, the root itself is
// selected; -1 comes back only when there is no source.
int64_t DirectoryList::SelectNames(const std::vector<std::u16string>& names, bool keepCollapsed) {
    if (!m_root) return -1;
    std::vector<std::u16string> wanted;
    for (const std::u16string& name : names) {
        // Empty names would shift the comparison with the root's own elements below.
        if (!name.empty()) wanted.push_back(name);
    }
    // The source root's own elements ("home", "me") are no folders of the source.
    std::vector<std::u16string> rootNames;
    for (const std::u16string& name : FilePathString::getNames(m_root->folder->path_element())) {
        if (!name.empty()) rootNames.push_back(name);
    }
    // Only a full, exact prefix is removed, so names already relative to the root stay whole.
    if (!rootNames.empty() && wanted.size() >= rootNames.size() &&
        std::equal(rootNames.begin(), rootNames.end(), wanted.begin()))
        wanted.erase(wanted.begin(), wanted.begin() + std::ptrdiff_t(rootNames.size()));

    DirectoryListEntry* reached = m_root.get();
    for (const std::u16string& name : wanted) {
        reached->LoadChildren();
        DirectoryListEntry* match = nullptr;
        // An exact match wins over one that ignores case, so "Docs" and "docs" side by side can
        // both be reached.
        for (const DirectoryListEntry::Ptr& child : reached->children) {
            if (child->GetName() == name) {
                match = child.get();
                break;
            }
        }
        for (size_t i = 0; !match && i < reached->children.size(); ++i) {
            if (OrvikNames::equalsNoCase(reached->children[i]->GetName(), name))
                match = reached->children[i].get();
        }
        // A name that is no folder here is passed over.
        if (match) reached = match;
    }
    // Only the ancestors must be open for the reached folder to have a line. If they already were,
    // its line number is current and no rebuild is needed.
    bool changed = false;
    for (DirectoryListEntry* up = reached->parent; up; up = up->parent) {
        changed = changed || !up->expanded;
        up->expanded = true;
    }
    if (changed) Rebuild();
    // m_busy is set while FocusChanged is being reported, so a selection made in response does not
    // open the folder. The second Rebuild adds the children's lines below; the folder's own line
    // does not move.
    if (!m_busy && reached->HasChildren() && !reached->expanded && !keepCollapsed) {
        reached->Toggle();
        Rebuild();
    }
    SetSelectedLine(reached->line);
    return reached->line;
}

DirectoryListEntry::Ptr DirectoryList::GetCurrentEntry() const {
    // Covers both no selection (-1) and a number left past the end after lines were removed.
    if (m_selectedLine < 0 || uint64_t(m_selectedLine) >= m_lines.size()) return nullptr;
    return m_lines[size_t(m_selectedLine)];
}

FileSystemEntry::Ptr DirectoryList::GetCurrentFolder() const {
    const DirectoryListEntry::Ptr entry = GetCurrentEntry();
    return entry ? entry->folder : nullptr;
}

std::u16string DirectoryList::GetCurrentPath() const {
    const FileSystemEntry::Ptr folder = GetCurrentFolder();
    return folder ? folder->path() : std::u16string();
}

// Lists the entries from the root down to the current one, and is empty without a selection. The
// pointers are borrowed from the tree, so they must not be kept beyond a change of source.
std::vector<DirectoryListEntry*> DirectoryList::GetCurrentChain() const {
    std::vector<DirectoryListEntry*> chain;
    for (DirectoryListEntry* e = GetCurrentEntry().get(); e; e = e->parent) chain.push_back(e);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The entry must belong to this tree. Its line number may be old while an ancestor is closed,
// hence Rebuild before it is read.
void DirectoryList::RevealEntry(DirectoryListEntry* entry) {
    if (!entry) return;
    for (DirectoryListEntry* up = entry->parent; up; up = up->parent) up->expanded = true;
    Rebuild();
    SetSelectedLine(entry->line);
}

void DirectoryList::SelectAncestorAtDepth(int32_t depth) {
    // Depth 0 goes straight to the source line and works even without a selection; other depths
    // climb from the current entry.
    if (depth == 0) {
        SetSelectedLine(0);
        return;
    }
    for (DirectoryListEntry* e = GetCurrentEntry().get(); e; e = e->parent) {
        // Stops at the first entry no deeper than asked: from depth 5 with 3 wanted, it passes the
        // entries deeper than 3.
        if (e->folder && e->folder->depth() <= depth) {
            SetSelectedLine(e->line);
            return;
        }
    }
}

// Scrolls so that the current entry and, if it is open, its children come into view.
void DirectoryList::EnsureChildrenVisible() {
    const DirectoryListEntry::Ptr entry = GetCurrentEntry();
    const TreeListLayout& layout = Layout();
    if (!entry || layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) return;
    const auto show = [this](int64_t line) {
        // The pane is read anew on each call, because the first scroll may have moved topLine.
        const TreeListPane& pane = Layout().panes[size_t(Layout().activePane)];
        if (line < pane.topLine)
            SetTopLine(line, -1);
        else if (line >= pane.topLine + pane.visibleLines)
            SetTopLine(line - pane.visibleLines + 1, -1);
    };
    // The last child goes first and the entry second, so the entry wins when both do not fit in
    // the pane.
    if (!entry->children.empty() && entry->expanded) show(entry->children.back()->line);
    show(entry->line);
}

bool DirectoryList::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    if (!m_source || line < 0 || uint64_t(line) >= m_lines.size()) return false;
    DirectoryListEntry& entry = *m_lines[size_t(line)];
    if (line == 0) {
        // The cell receives only a pointer, so the text lives in a member; the next call
        // overwrites it. The same goes for m_cellImage.
        m_path = m_source->displayName();
        cell.text = m_path.c_str();
    } else {
        // This loads the children on first use, so drawing a folder reads one level below it, even
        // while it is collapsed.
        const bool hasChildren = entry.HasChildren();
        m_path = entry.GetName();
        cell.text = m_path.c_str();
        const int32_t icon = entry.expanded && hasChildren ? kOpenFolderIcon : kFolderIcon;
        const int32_t index = AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon));
        m_cellImage = index >= 0 ? uint32_t(index) : 0xFFFFu;
        cell.images = &m_cellImage;
        cell.imageCount = 1;
        cell.showExpander = hasChildren ? 1 : 0;
        cell.hasChildren = hasChildren ? 1 : 0;
        cell.expanded = entry.expanded && hasChildren ? 1 : 0;
        cell.indent = entry.folder ? entry.folder->depth() : 0;
    }
    cell.selected = line == m_selectedLine ? 1 : 0;
    return true;
}

void DirectoryList::SendCurrentFolder() {
    const DirectoryListEntry::Ptr entry = GetCurrentEntry();
    if (!entry) return;
    FilePathString path;
    entry->BuildPath(path);
    // The record only points to this text, so it has to stay alive until the notification has been
    // sent.
    const std::u16string text = path;
    ListNotification record;
    record.text = text.c_str();
    record.request = ListNotification::kCurrentChanged;
    SendListNotification(GetHwnd(), record);
}

void DirectoryList::SendRefresh() {
    ListNotification record;
    record.request = ListNotification::kRefresh;
    SendListNotification(GetHwnd(), record);
}

void DirectoryList::MoveTo(int64_t line) {
    // Clamped first: a move past either end onto the current line changes nothing.
    if (m_lines.empty()) return;
    SetSelectedLine(std::clamp<int64_t>(line, 0, int64_t(m_lines.size()) - 1));
}

// Returns true when the key was used. Left and Right return false if they find nothing to open,
// close or move to.
bool DirectoryList::HandleKey(uint32_t key) {
    const int64_t count = int64_t(m_lines.size());
    const int64_t current = m_selectedLine;
    const DirectoryListEntry::Ptr entry = GetCurrentEntry();
    switch (key) {
        case plat::VK_LEFT:
            if (current > 0 && entry && entry->expanded) {
                entry->expanded = false;
                Rebuild();
                return true;
            }
            // Goes to the nearest open folder above, which need not be the parent: from a closed
            // folder just below an open sibling's children, it lands on that sibling. The minimum
            // keeps an outdated selection from indexing past the end.
            for (int64_t line = std::min(current, count) - 1; line >= 0; --line) {
                if (m_lines[size_t(line)]->expanded) {
                    SetSelectedLine(line);
                    return true;
                }
            }
            return false;
        case plat::VK_RIGHT:
            if (current > 0 && entry && !entry->expanded) {
                // The flag is set directly, and Rebuild loads the children through AddVisible. An
                // empty folder gets the flag too, so the next Right goes on to the search below.
                entry->expanded = true;
                Rebuild();
                EnsureChildrenVisible();
                return true;
            }
            // Looks for the next closed folder that has something to open. HasChildren loads each
            // closed folder it tests.
            for (int64_t line = current + 1; line < count; ++line) {
                DirectoryListEntry& below = *m_lines[size_t(line)];
                if (!below.expanded && below.HasChildren()) {
                    SetSelectedLine(line);
                    return true;
                }
            }
            return false;
        case plat::VK_F5:
            SendRefresh();
            return true;
        case plat::VK_PRIOR:
            MoveTo(current - VisibleLinesOf(Layout()));
            return true;
        case plat::VK_NEXT:
            MoveTo(current + VisibleLinesOf(Layout()));
            return true;
        case plat::VK_END:
            MoveTo(count - 1);
            return true;
        case plat::VK_HOME:
            MoveTo(0);
            return true;
        case plat::VK_UP:
            MoveTo(current - 1);
            return true;
        case plat::VK_DOWN:
            MoveTo(current + 1);
            return true;
        default:
            return false;
    }
}

bool DirectoryList::TypeAhead(const char16_t* text) {
    const std::u16string typed = text ? text : u"";
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) log.writeMessage(u"Search by string with %s", typed.c_str());
    // From the current line down, without wrapping round.
    for (int64_t line = std::max<int64_t>(m_selectedLine, 0); line < int64_t(m_lines.size()); ++line) {
        if (OrvikNames::startsWithNoCase(m_lines[size_t(line)]->GetName(), typed)) {
            SetSelectedLine(line);
            return true;
        }
    }
    return false;
}

bool DirectoryList::HandleListEvent(TreeListEvent& event) {
    const int64_t count = int64_t(m_lines.size());
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
        case TreeListEventKind::ImageClick:
            if (event.line < 0 || event.line >= count) return false;
            SetSelectedLine(event.line);
            return true;
        case TreeListEventKind::ExpanderClick:
        case TreeListEventKind::DoubleClick: {
            // The source itself cannot be closed.
            if (event.line < 1 || event.line >= count) return false;
            m_lines[size_t(event.line)]->Toggle();
            Rebuild();
            // Lines above the toggled one do not move, so its number is still right after Rebuild.
            SetSelectedLine(event.line);
            EnsureChildrenVisible();
            return true;
        }
        case TreeListEventKind::KeyDown:
            return HandleKey(uint32_t(event.value));
        case TreeListEventKind::FocusChanged: {
            // The earlier value is restored rather than false, so a nested FocusChanged does not
            // end the busy state of the outer one.
            const bool wasBusy = m_busy;
            m_busy = true;
            SendCurrentFolder();
            m_busy = wasBusy;
            return false;
        }
        case TreeListEventKind::TypeAhead:
            return TypeAhead(event.text);
        default:
            return false;
    }
}

}  // namespace vuna
