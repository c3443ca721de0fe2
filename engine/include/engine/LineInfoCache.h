#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/BlockEntry.h"

namespace vuna {

// The block table of a file whose line information was complete at close, kept in a small file
// of the cache folder so that the next open of the unchanged file has exact line numbers at once.
// One cache file per path: 32 lower-case hex digits of the MD5 of the upper-cased UTF-16 path,
// then ".li". Little endian, version 16.
//
// A cache is taken only when the file's size (not 0), times (except the last access) and mode,
// the block size and a plausible table all agree; anything else, including a truncated or
// foreign file, is rejected without large allocations.
class LineInfoCache {
public:
    static constexpr std::uint32_t kVersion = 16;
    static constexpr std::size_t kAttributeSize = 36;
    using Attributes = std::array<std::uint8_t, kAttributeSize>;

    struct Content {
        bool ascending = true;  // time stamps never go backwards between blocks
        std::uint32_t blockSize = 0;
        std::u16string pattern;  // the time-stamp pattern detected in block 0, empty when none
        std::vector<BlockEntry> blocks;
        std::vector<std::pair<double, double>> samples;
        bool containsNul = false;  // computed while loading
    };

    // The process-wide cache folder; empty means no cache. Until set: "vuna/lineinfo" under
    // $XDG_CACHE_HOME, else under ~/.cache.
    static std::string GetCacheFolder();
    static void SetCacheFolder(const std::string& folder);

    // Empty when the cache folder is empty.
    static std::string GetCacheFileName(const std::string& path);
    static std::string GetCacheFileName(const std::string& folder, const std::string& path);

    // Mode, creation, last access, last write and size of the file now; none when it is missing.
    static std::optional<Attributes> QueryAttributes(const std::string& path);

    // Writes the cache of path (attributes as the file is now) to cacheName, creating the folder.
    // Written to a temporary name first, so a half-written cache never appears. False on failure.
    static bool Save(const std::string& cacheName, const std::string& path, const Content& content);
    // The content when cacheName holds a cache that fits the file at path and blockSize.
    static std::optional<Content> Load(const std::string& cacheName, const std::string& path,
                                       std::uint32_t blockSize);
    // Removes cacheName when it exists.
    static void Remove(const std::string& cacheName);
};

}  // namespace vuna
