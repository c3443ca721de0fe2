/*
 * Detects changes of one file by comparing its write time and size with those stored before.
 */
#include "orvik/MonitoredFile.h"

#include "orvik/FileSystem.h"

MonitoredFile::MonitoredFile(const std::u16string& path) : m_path(path) {
    FileSystem::getFileInfo(m_path, m_lastWrite, m_size);
}

eChangeDetect MonitoredFile::checkChange() {
    FileTime time = m_lastWrite;
    std::uint64_t size = m_size;
    // The stored values stay as they were, so the next successful look compares with them.
    if (!FileSystem::getFileInfo(m_path, time, size)) return eUnreadable;
    if (time.lowDateTime == m_lastWrite.lowDateTime && time.highDateTime == m_lastWrite.highDateTime &&
        size == m_size)
        return eNoChange;
    m_lastWrite = time;
    m_size = size;
    return eChanged;
}
