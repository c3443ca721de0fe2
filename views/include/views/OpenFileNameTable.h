#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vuna {

// The process-wide table of the file names that views have open: the name without its folder
// (compared case-sensitively) maps to every full path open under it, with the number of views
// of each. User-interface thread only.
class OpenFileNameTable {
public:
    static OpenFileNameTable& Instance();

    // Adds one view of the path.
    void Register(const std::u16string& path);
    // Removes one view of the path; the path leaves at its last view, the name with its last path.
    // A name or path that is not there changes nothing.
    void Unregister(const std::u16string& path);
    // The paths open under the name, ordered by path (empty when none).
    std::vector<std::u16string> PathsOf(const std::u16string& name) const;
    // The number of views of the path (0 when none).
    int32_t CountOf(const std::u16string& path) const;
    void Clear() { m_names.clear(); }

private:
    std::map<std::u16string, std::map<std::u16string, int32_t>> m_names;
};

// The name part of a path: what follows its last '/'.
std::u16string FileNameOfPath(const std::u16string& path);

}  // namespace vuna
