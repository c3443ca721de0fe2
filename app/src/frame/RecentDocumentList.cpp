/*
 * Keeps paths with their types, newest first and up to a maximum, and mirrors them in a menu. Each
 * method that changes the entries ends by rebuilding the menu, so a command id is the first id
 * plus the entry's current position.
 */
#include "app/frame/RecentDocumentList.h"

#include <algorithm>

#include "app/frame/MenuLabels.h"
#include "orvik/FilePathString.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"

namespace vuna {
namespace {

// Paths are compared as they are: the file system tells letter case apart.
bool SamePath(std::u16string_view a, std::u16string_view b) { return a == b; }

}  // namespace

// At least one entry is allowed: with a maximum of 0 the loop in AddToList would go on removing
// from an empty list.
RecentDocumentList::RecentDocumentList(uint32_t firstId, size_t maxCount)
    : m_firstId(firstId), m_maxCount(std::max<size_t>(maxCount, 1)) {}

void RecentDocumentList::SetMenu(plat::HMenu menu) {
    m_menu = menu;
    UpdateMenu();
}

bool RecentDocumentList::AddToList(const std::u16string& path, int32_t type, bool raw) {
    const FilePathString cleaned(path);
    const std::u16string& entry = raw ? path : static_cast<const std::u16string&>(cleaned);
    // The type is ignored here, unlike in Remove: adding a path with type 2 replaces its entry of
    // type 1.
    std::erase_if(m_entries, [&](const Entry& e) { return SamePath(e.path, entry); });
    while (m_entries.size() >= m_maxCount) m_entries.pop_back();
    m_entries.insert(m_entries.begin(), Entry{entry, type});
    UpdateMenu();
    return true;
}

void RecentDocumentList::MoveToFront(const std::u16string& path, int32_t type) {
    // Starts at 1 because the front entry is already in place. An unknown path changes nothing.
    for (size_t i = 1; i < m_entries.size(); ++i) {
        if (m_entries[i].type != type || !SamePath(m_entries[i].path, path)) continue;
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
        m_entries.insert(m_entries.begin(), Entry{path, type});
        UpdateMenu();
        return;
    }
}

bool RecentDocumentList::Remove(const std::u16string& path, int32_t type) {
    const size_t before = m_entries.size();
    std::erase_if(m_entries, [&](const Entry& e) { return e.type == type && SamePath(e.path, path); });
    if (m_entries.size() == before) return false;
    UpdateMenu();
    return true;
}

void RecentDocumentList::UpdateMenu() {
    // The entries are kept without a menu too; SetMenu fills it later.
    if (!m_menu) return;
    while (plat::GetMenuItemCount(m_menu) > 0) plat::DeleteMenu(m_menu, 0, plat::MF_BYPOSITION);
    if (m_entries.empty()) {
        // Grayed, so the first id cannot be chosen while no entry stands behind it.
        plat::AppendMenu(m_menu, plat::MF_STRING | plat::MF_GRAYED, m_firstId, u"Empty");
        return;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const std::u16string label =
            MenuAccelLabel(i) + u" " + MenuItemText(ShortenMenuText(m_entries[i].path));
        plat::AppendMenu(m_menu, plat::MF_STRING, m_firstId + uint32_t(i), label);
    }
}

}  // namespace vuna
