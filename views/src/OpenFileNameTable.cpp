#include "views/OpenFileNameTable.h"

namespace vuna {

OpenFileNameTable& OpenFileNameTable::Instance() {
    static OpenFileNameTable table;
    return table;
}

std::u16string FileNameOfPath(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void OpenFileNameTable::Register(const std::u16string& path) { ++m_names[FileNameOfPath(path)][path]; }

void OpenFileNameTable::Unregister(const std::u16string& path) {
    const auto name = m_names.find(FileNameOfPath(path));
    if (name == m_names.end()) {
        return;
    }
    const auto entry = name->second.find(path);
    if (entry == name->second.end()) {
        return;
    }
    if (--entry->second <= 0) {
        name->second.erase(entry);
        if (name->second.empty()) {
            m_names.erase(name);
        }
    }
}

std::vector<std::u16string> OpenFileNameTable::PathsOf(const std::u16string& name) const {
    std::vector<std::u16string> out;
    if (const auto it = m_names.find(name); it != m_names.end()) {
        for (const auto& [path, count] : it->second) out.push_back(path);
    }
    return out;
}

int32_t OpenFileNameTable::CountOf(const std::u16string& path) const {
    const auto name = m_names.find(FileNameOfPath(path));
    if (name == m_names.end()) {
        return 0;
    }
    const auto entry = name->second.find(path);
    return entry == name->second.end() ? 0 : entry->second;
}

}  // namespace vuna
