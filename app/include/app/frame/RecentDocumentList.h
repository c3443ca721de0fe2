#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/MenuHandle.h"

namespace vuna {

// A most-recent-first list of documents that shows itself as the items of a popup menu: entry i
// gets the command firstId + i and a numbered label; an empty list shows one disabled "Empty".
class RecentDocumentList {
public:
    struct Entry {
        std::u16string path;
        int32_t type = 0;  // the file kind of the recent-file entries: 0 a local file, 1 a URL, ...
    };

    RecentDocumentList(uint32_t firstId, size_t maxCount);

    // The popup the list fills (it stays the menu's own); rebuilt at once. Null detaches it.
    void SetMenu(plat::HMenu menu);
    plat::HMenu GetMenu() const { return m_menu; }

    // Puts the path at the front, dropping an entry that names it (letter case counts) and the
    // oldest ones beyond the maximum, and rebuilds the popup. Unless raw, the path is cleaned up
    // first as every stored path is.
    bool AddToList(const std::u16string& path, int32_t type = 0, bool raw = false);

    // An entry of the type that names the path (letter case counts), found from the second
    // entry on, goes to the front as (path, type); a first entry or none leaves the list.
    void MoveToFront(const std::u16string& path, int32_t type);

    // Drops the entry of the type that names the path (letter case counts) and rebuilds the popup;
    // false when there is none.
    bool Remove(const std::u16string& path, int32_t type);

    // Rebuilds the popup from the entries.
    void UpdateMenu();

    const std::vector<Entry>& Entries() const { return m_entries; }
    uint32_t FirstId() const { return m_firstId; }
    size_t MaxCount() const { return m_maxCount; }

private:
    uint32_t m_firstId;
    size_t m_maxCount;
    std::vector<Entry> m_entries;
    plat::HMenu m_menu = nullptr;
};

}  // namespace vuna
