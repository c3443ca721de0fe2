#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvik/FileSystemEntry.h"
#include "orvik/MountTable.h"
#include "orvik/OrvikApi.h"

// The icon of a file: -1 where there is none.
struct FileInfoEx {
    std::int32_t networkIconIndex = -1;
    std::int32_t iconIndex = -1;
};

// The roots of the folder tree: the sources of the mount snapshot made with the tree (the root
// "/" first), then the servers the caller adds by name ("//srv" paths). Finds the entry of a path, forgets
// what was read, and hands out file icons through a process-wide cache by extension. One thread uses a tree
// at a time.
class ORVIK_API FileSystemTree {
public:
    using Ptr = FileSystemEntry::Ptr;
    using SuggestionPath = std::pair<std::u16string, eFileSystemEntryType>;
    // Set by the window layer: the index of a file's small icon in its image list, or false.
    using IconProvider = std::function<bool(const std::u16string& path, int& iconIndex)>;

    FileSystemTree();
    // Copies share the same root entries and everything below them.
    FileSystemTree(const FileSystemTree&) = default;
    FileSystemTree& operator=(const FileSystemTree&) = default;
    ~FileSystemTree() = default;

    // Adds a server root; a server that is already there (any case of letters) gives true and
    // changes nothing. With verify the server's shares are read at once and a server without
    // any is not added (false). A name with a separator is refused.
    bool addShare(const char16_t* name, bool verify);
    // Appends a root for a source of the mount table; false when a root has its path already.
    bool addSource(const Orvik::MountSource& source);
    // Removes the first server root of exactly that name; an unknown name changes nothing.
    void removeShare(const char16_t* name);
    // The entry of an absolute path ("/var/log", "//srv/share/x"); empty for a relative path or
    // one that is not in the tree. A server path without a server root goes through the mounted
    // share of the mount snapshot.
    Ptr find(const char16_t* path);
    // Every root forgets its children; the roots stay.
    void clear();
    const std::vector<Ptr>& rootEntries() const { return m_rootEntries; }

    // The entries that could complete a typed path: its folders are looked up from the root, the
    // last element is matched by FileSystemEntry::getMatches. Empty for a bare root, a relative
    // text or a folder that is not there.
    std::vector<Ptr> getSuggestions(const char16_t* typed, bool folders, bool files);
    std::vector<SuggestionPath> getSuggestionPaths(const char16_t* typed, bool folders, bool files);

    // The icon of a file, cached by extension (case counts). Network paths never go to the icon
    // provider: they get a cached index or -1. Without a provider, or when it fails, -1 (and the
    // next file of the extension asks again).
    static FileInfoEx registerIcon(const std::u16string& path);
    static void setIconProvider(IconProvider provider);

    // Extension -> icon index; grows only. Used from one thread (the user interface's).
    static std::map<std::u16string, int> m_loadedExtensions;

private:
    std::vector<Ptr> m_rootEntries;
};
