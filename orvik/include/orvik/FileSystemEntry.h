#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/OrvikApi.h"

// The kind of a folder-tree entry.
enum eFileSystemEntryType : std::int32_t {
    eDrive = 1,      // the root "/" (Linux has one in place of drive letters)
    eShare = 2,      // a network server added by name
    eDirectory = 3,  // a folder
    eFile = 4,       // a file
};

// A node of the lazily read folder tree: it reads its children the first time they are asked for
// and keeps them until clear. Nodes are shared: children lists, the tree's roots and every result
// list hold shared pointers to the same objects. A tree and its entries belong to one thread.
//
// Entries are never copied: a copy would share the children while they still name the original
// as their parent.
class ORVIK_API FileSystemEntry {
public:
    using Ptr = std::shared_ptr<FileSystemEntry>;

    virtual ~FileSystemEntry();
    FileSystemEntry(const FileSystemEntry&) = delete;
    FileSystemEntry& operator=(const FileSystemEntry&) = delete;

    // The name used for lookups.
    virtual const char16_t* name() const = 0;
    // From the last dot of the name on ("" without a dot, ".profile" for ".profile").
    virtual const char16_t* ext() const = 0;
    // Last-write time in file-time ticks; 0 where there is none.
    virtual std::uint64_t time() const = 0;
    // The text that names the entry as one element of a path.
    virtual const char16_t* path_element() const = 0;
    virtual std::u16string path() const = 0;
    virtual const char16_t* displayName() const = 0;
    virtual std::uint64_t size() const { return 0; }

    // Reads the children on the first call; later calls give the list that was read.
    const std::vector<Ptr>& children();
    // Forgets the children; they are read again on the next access. A child that a caller still
    // holds stays valid, but no longer has a parent.
    void clear();
    int depth() const { return m_depth; }
    eFileSystemEntryType type() const { return m_type; }
    // Null for a root, and for an entry whose parent has let it go (clear) or is gone.
    FileSystemEntry* parent() const { return m_parent; }

    // The child of that name. A name of exactly this spelling wins; otherwise the first child
    // whose name equals it ignoring case. Empty when there is none.
    Ptr find(std::u16string_view name);
    // Path lookup below this entry: elements[position] among the children, then onwards from
    // that child; no other child of the same name is tried.
    Ptr find(const std::vector<std::u16string>& elements, std::size_t position);
    // The children whose names match a typed name: a prefix ignoring case; "*" and "?"
    // wildcards case-sensitively over the whole name ("*.*" takes every name).
    std::vector<Ptr> getMatches(std::u16string_view pattern, bool folders, bool files);
    bool hasFolderChildren();
    // This entry and its ancestors into the debug log (above level 2).
    void logHistory() const;
    // Shares and folders pass with folders, files with files, the root never.
    static bool checkType(const Ptr& entry, bool folders, bool files);

    // Free for the caller; the library never reads it.
    std::uint64_t m_reserved = 0;

protected:
    FileSystemEntry(int depth, FileSystemEntry* parent, eFileSystemEntryType type);

    // Runs once until clear: sets m_childrenRead first, so a failed read is not repeated.
    virtual void initChildren() = 0;
    // Lists a folder into the children: folders become DirectoryEntry, the rest FileEntry.
    void readFolder(const std::u16string& folder);
    void appendChild(Ptr child) { m_children.push_back(std::move(child)); }

    bool m_childrenRead = false;
    FileSystemEntry* m_parent;  // not owning; reset when the parent lets go
    int m_depth;
    std::vector<Ptr> m_children;
    eFileSystemEntryType m_type;

private:
    void releaseChildren();
};
