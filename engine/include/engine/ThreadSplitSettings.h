#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Regex.h"

namespace vuna {

// What a thread split looks for and keeps. The caller fills the first part; preparation fills
// the rest (PrepareThreadSplitSettings).
struct ThreadSplitSettings {
    static constexpr const char16_t* kDefaultPattern = u"^\\[(\\d+)\\]$";

    // A marker line switches the current thread; capture group 1 is the thread id.
    std::u16string pattern = kDefaultPattern;
    bool omitMarkerLines = false;
    std::vector<std::u16string> ids;    // threads to split out; empty: every thread
    std::uint32_t bufferSizeKiB = 512;  // output buffer per thread
    // Read block size in bytes; 0 takes it from the find block settings and the file.
    std::uint64_t blockSize = 0;
    std::int32_t workerThreads = 0;  // size of the worker pool; 0 the processor count

    // ---- set by preparation
    bool builtIn = false;  // the default pattern: matched without a regular expression
    Regex16 regex16;
    Regex8 regex8;
    std::set<std::u16string> idSet16;
    std::set<std::string> idSet8;
    bool hasIdSet = false;
    std::string error;  // why the pattern did not compile; empty when it did
};

// Compiles the pattern (the default one, or an empty one, is matched by the built-in matcher) and
// fills the id sets. A final "$" also holds before a carriage return. False, with error set, when
// the pattern does not compile.
bool PrepareThreadSplitSettings(ThreadSplitSettings& settings);

}  // namespace vuna
