#include "orvik/FindFileEntry.h"

#include <string_view>

#include "FileSystemPosix.h"
#include "orvik/FileSystem.h"

FindFileEntry::FindFileEntry(const Orvik::FileFind::Entry& entry, int depth, FileSystemEntry* parent,
                             eFileSystemEntryType type)
    : FileSystemEntry(depth, parent, type), m_entry(entry) {
    const std::u16string_view n(m_entry.name.c_str());
    const std::size_t dot = n.rfind(u'.');
    m_extPos = static_cast<int>(dot == std::u16string_view::npos ? n.size() : dot);
}

std::u16string FindFileEntry::path() const {
    return OrvikFs::join(m_entry.folder.c_str(), m_entry.name.c_str());
}

std::uint64_t FindFileEntry::last_write_time() const {
    return FileSystem::uint64FromFileTime(m_entry.lastWriteTime);
}

FILETIME FindFileEntry::last_write_filetime() const {
    return {m_entry.lastWriteTime.lowDateTime, m_entry.lastWriteTime.highDateTime};
}

std::uint64_t FindFileEntry::create_time() const {
    return FileSystem::uint64FromFileTime(m_entry.creationTime);
}

FILETIME FindFileEntry::create_filetime() const {
    return {m_entry.creationTime.lowDateTime, m_entry.creationTime.highDateTime};
}
