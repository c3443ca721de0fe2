/*
 * Decides whether a path lies on a network file system by looking up the type number statfs
 * reports in a fixed list. A process-wide atomic switch, when set, makes the answer true for every
 * path before the file system is asked.
 */
#include "engine/NetworkPath.h"

#include <sys/vfs.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace vuna {
namespace {

std::atomic<bool> g_force{false};

bool isNetworkType(std::uint64_t type) {
    constexpr std::array<std::uint64_t, 10> kTypes{
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE (sshfs and friends)
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x00C36400,  // Ceph
        0x01021997,  // 9P
        0x73757245,  // Coda
    };
    for (const auto t : kTypes)
        if (t == type) return true;
    return false;
}

}  // namespace

bool IsNetworkPath(const std::string& path) {
    if (g_force.load(std::memory_order_relaxed)) return true;
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) {
        // A path that can't be queried is judged by its folder: "/data/a.log" falls back to
        // "/data", "/a.log" to "/" and "a.log" to ".".
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
        if (::statfs(folder.c_str(), &fs) != 0) return false;
    }
    // Going through 32 bits drops any sign extension, so 0xFF534D42 still matches where f_type
    // holds it as a negative number.
    return isNetworkType(static_cast<std::uint64_t>(static_cast<std::uint32_t>(fs.f_type)));
}

void SetForceNetworkPaths(bool force) { g_force.store(force, std::memory_order_relaxed); }
bool GetForceNetworkPaths() { return g_force.load(std::memory_order_relaxed); }

}  // namespace vuna
