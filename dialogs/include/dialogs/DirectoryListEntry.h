#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvik/FilePathString.h"
#include "orvik/FileSystemEntry.h"

namespace vuna {

// One folder line of the open dialog's folder pane over an entry of the folder tree. Children
// are read once and kept, in the order of their lower-cased names and then their exact names, so
// that "Logs" and "logs" keep one order.
class DirectoryListEntry {
public:
    using Ptr = std::shared_ptr<DirectoryListEntry>;

    DirectoryListEntry(FileSystemEntry::Ptr folder, DirectoryListEntry* parent);

    void LoadChildren();
    bool HasChildren();
    // Expanding reads the children when they were not read yet.
    void Toggle();
    // The path elements from the root entry down to this one, joined onto path (an absolute element
    // replaces it).
    void BuildPath(FilePathString& path) const;
    std::u16string GetName() const;
    std::u16string GetDisplayName() const;

    DirectoryListEntry* parent;  // owns this entry through its children
    std::u16string sortKey;
    FileSystemEntry::Ptr folder;
    int32_t line = -1;
    std::vector<Ptr> children;
    bool expanded = false;
    bool childrenLoaded = false;
};

}  // namespace vuna
