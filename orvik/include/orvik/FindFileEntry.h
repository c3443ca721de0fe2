#pragma once

#include <string>

#include "orvik/FileFind.h"
#include "orvik/FileSystemEntry.h"
#include "orvik/TimeTypes.h"

// Base of folders and files: the finder's record of the item.
class ORVIK_API FindFileEntry : public FileSystemEntry {
public:
    const char16_t* name() const override { return m_entry.name.c_str(); }
    const char16_t* ext() const override { return m_entry.name.c_str() + m_extPos; }
    std::uint64_t time() const override { return last_write_time(); }
    const char16_t* path_element() const override { return m_entry.name.c_str(); }
    // Folder and name joined as they stand (names from the disk are never expanded).
    std::u16string path() const override;
    const char16_t* displayName() const override { return m_entry.name.c_str(); }
    std::uint64_t size() const override { return m_entry.size; }

    int index() const { return m_entry.index; }
    std::uint64_t last_write_time() const;
    FILETIME last_write_filetime() const;
    // 0 where the file system keeps no creation time.
    std::uint64_t create_time() const;
    FILETIME create_filetime() const;
    const Orvik::FileFind::Entry& entry() const { return m_entry; }

protected:
    FindFileEntry(const Orvik::FileFind::Entry& entry, int depth, FileSystemEntry* parent,
                  eFileSystemEntryType type);

    Orvik::FileFind::Entry m_entry;
    int m_extPos;  // the last dot of the name, or its length
};
