#pragma once

#include <map>
#include <string>
#include <vector>

#include "orvik/MonitoredFile.h"
#include "orvik/OrvikApi.h"

// Remembers the files that match a wildcard path, or several file patterns of one folder
// ("/m/*.vbs;*.js"), with their times and sizes, and tells whether the set of files or any of
// them changed since the last check. Each change is reported once. Meant for small folders that
// are polled now and then; one thread at a time.
class ORVIK_API MonitoredFolder {
public:
    MonitoredFolder() = default;
    explicit MonitoredFolder(const std::u16string& path);

    // Sets up the patterns and records the files that match them now.
    void init(const char16_t* path);
    // eChanged when files appeared, vanished or were replaced or one's time or size changed;
    // eUnreadable when a file was found but its time could not be read. The known files then
    // describe what this check saw.
    eChangeDetect checkChange();
    // The known files' paths, ordered by their UTF-16 code units.
    std::vector<std::u16string> getFileList() const;
    const char16_t* getStoredPath() const { return m_path.c_str(); }
    bool operator<(const MonitoredFolder& other) const { return m_path < other.m_path; }

private:
    std::u16string m_path;
    std::vector<std::u16string> m_patterns;
    std::map<std::u16string, MonitoredFile> m_files;
};
