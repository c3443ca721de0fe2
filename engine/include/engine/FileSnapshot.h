#pragma once

#include <cstdint>

namespace vuna {

// What one change check saw of a file. Identity is (device, inode); the change time is never
// looked at because every append moves it.
struct FileSnapshot {
    static constexpr std::int32_t kPresent = 2;
    static constexpr std::int32_t kMissing = 3;

    std::int64_t offset = 0;  // the section start at the time of the snapshot
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    std::int32_t kind = kMissing;

    bool HasIdentity() const { return device != 0 || inode != 0; }
    bool SameFile(const FileSnapshot& other) const { return device == other.device && inode == other.inode; }
};

}  // namespace vuna
