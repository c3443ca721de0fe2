#pragma once

#include <string>

namespace vuna {

// Owns a temporary path and removes it (a folder with its content, or a file) when it goes. Only
// a path inside the program's temporary folder is removed, and never one reached through a
// symbolic link: anything else stays where it is.
class DeleteTemporaryPath {
public:
    explicit DeleteTemporaryPath(std::u16string path = {}) : m_path(std::move(path)) {}
    ~DeleteTemporaryPath();
    DeleteTemporaryPath(const DeleteTemporaryPath&) = delete;
    DeleteTemporaryPath& operator=(const DeleteTemporaryPath&) = delete;

    const std::u16string& Path() const { return m_path; }
    void Reset(std::u16string path) { m_path = std::move(path); }
    // Whether the guard would remove the path.
    static bool MayRemove(const std::u16string& path);

private:
    std::u16string m_path;
};

}  // namespace vuna
