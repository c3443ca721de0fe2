/*
 * Watches the files that match one or more patterns and reports when one is added, removed or
 * changed. init() builds the patterns and runs checkChange() once, so later calls compare with the
 * files found at the start. m_files maps each path to a MonitoredFile, which holds the state it
 * was last compared with.
 */
#include "orvik/MonitoredFolder.h"

#include <set>

#include "orvik/FileFind.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/SplitString.h"

MonitoredFolder::MonitoredFolder(const std::u16string& path) { init(path.c_str()); }

void MonitoredFolder::init(const char16_t* path) {
    m_path = path ? path : u"";
    m_patterns.clear();
    m_files.clear();
    if (m_path.find(u';') != std::u16string::npos) {
        FilePathString folder;
        folder.changeDir(m_path);
        folder.changeDir(u"..");
        for (const std::u16string& name :
             splitString(FileSystem::getFileName(m_path), u";", 1 << 30, false)) {
            FilePathString pattern(folder);
            pattern.changeDir(name);
            m_patterns.push_back(pattern);
        }
    } else {
        m_patterns.push_back(m_path);
    }
    checkChange();
}

eChangeDetect MonitoredFolder::checkChange() {
    std::vector<MonitoredFile> current;
    std::set<std::u16string> seen;
    for (const std::u16string& pattern : m_patterns) {
        Orvik::FileFind finder;
        const std::uint64_t n = finder.findFiles(pattern, false, nullptr, false);
        // A file matched by two patterns counts once, or the counts would never agree.
        for (std::uint64_t i = 0; i < n; ++i)
            if (seen.insert(finder.path(i)).second) current.emplace_back(finder.path(i));
    }
    const auto replaceKnown = [&] {
        m_files.clear();
        for (const MonitoredFile& f : current) m_files.emplace(f.getFileName(), f);
    };
    // A different count proves a change, but an equal one proves nothing: one file may have gone
    // while another came. The lookup below catches that case.
    if (current.size() != m_files.size()) {
        replaceKnown();
        return eChanged;
    }
    std::int32_t result = eNoChange;
    for (const MonitoredFile& f : current) {
        auto known = m_files.find(f.getFileName());
        if (known == m_files.end()) {
            replaceKnown();
            return static_cast<eChangeDetect>(result | eChanged);
        }
        // The loop goes on after a change so that the other files also update their stored state.
        // Stopping early would report their changes again on the next call.
        result |= known->second.checkChange();
    }
    return static_cast<eChangeDetect>(result);
}

std::vector<std::u16string> MonitoredFolder::getFileList() const {
    std::vector<std::u16string> list;
    list.reserve(m_files.size());
    for (const auto& entry : m_files) list.emplace_back(entry.first);
    return list;
}
