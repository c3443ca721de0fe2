#pragma once

// Helpers shared by the sources of FileSystem and the file finder; not exported.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/TextConvert.h"

namespace OrvikFs {

inline std::string sys(std::u16string_view path) { return Orvik::toUtf8(path); }

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kEpochDelta = 11644473600ULL;

inline std::uint64_t fileTimeFromTimespec(const timespec& ts) {
    if (ts.tv_sec < 0 && static_cast<std::uint64_t>(-ts.tv_sec) >= kEpochDelta) return 0;
    const auto seconds = static_cast<std::uint64_t>(static_cast<std::int64_t>(kEpochDelta) + ts.tv_sec);
    return seconds * 10000000ULL + static_cast<std::uint64_t>(ts.tv_nsec) / 100;
}

inline timespec timespecFromFileTime(std::uint64_t fileTime) {
    timespec ts{};
    const std::int64_t seconds =
        static_cast<std::int64_t>(fileTime / 10000000ULL) - static_cast<std::int64_t>(kEpochDelta);
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((fileTime % 10000000ULL) * 100);
    return ts;
}

// Joins a folder and a name as they stand. Names read from the disk must never go through
// FilePathString::changeDir, which would take "%NAME%" or quotes in them for references.
inline std::u16string join(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder.empty() ? std::u16string_view(u".") : folder);
    if (path.back() != u'/') path.push_back(u'/');
    path.append(name);
    return path;
}

// The folder part of a path, taken literally ("." for a bare name).
std::u16string parentOf(std::u16string_view path);

// Wildcard match of a name: "*" any run, "?" one character; "*" and "*.*" match every name.
// Case-sensitive, as Linux names are.
bool matchesMask(std::u16string_view name, std::u16string_view mask);

struct DirEntry {
    std::u16string name;
    bool isDir = false;   // a folder, following a link
    bool isLink = false;  // the entry itself is a symbolic link
    // Status with links followed (of the link itself when it dangles).
    std::uint32_t mode = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    timespec lastWrite{};
    timespec birth{};  // zero where the file system keeps no creation time
};

// The entries of folder whose names match mask, in the order the system reports them, without
// "." and "..". Empty when the folder cannot be read.
std::vector<DirEntry> listDirectory(std::u16string_view folder, std::u16string_view mask);

}  // namespace OrvikFs
