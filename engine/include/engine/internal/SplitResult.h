#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vuna {

class SplitBuffer;

// What one chunk contributes to the outputs of a thread split. The buffers belong to the
// SplitOutputManager that handed them out.
struct SplitResult {
    std::int64_t sequence = 0;     // the chunk's running number
    std::int64_t endPosition = 0;  // file position after the chunk
    std::int64_t length = 0;       // the chunk's length in bytes
    // Text of the thread that was current when the chunk began (before its first marker).
    SplitBuffer* main = nullptr;
    std::map<std::string, SplitBuffer*> parts;  // by thread id (UTF-8)
    // The chunk held a marker: the thread current at its end is then lastId, or none when
    // lastIdKept is false (its thread is not split out). Without a marker the thread goes on.
    bool markerSeen = false;
    bool lastIdKept = false;
    std::string lastId;
};

}  // namespace vuna
