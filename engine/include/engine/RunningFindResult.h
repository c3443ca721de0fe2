#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CallbackEvent.h"
#include "engine/FindMatch.h"

namespace vuna {

// What the last find or delta-time search of a line file produced, before the view commits it
// into a result slot. Guarded by the file's find-result lock. Once a find has ended (runEnded),
// its commit moves the matches into the slot and leaves this list empty.
struct RunningFindResult {
    std::vector<FindMatch> matches;
    std::vector<std::int64_t> expressionCounts;
    std::int64_t matchesBeforeStart = 0;
    std::int64_t matchesFromStart = 0;
    std::int32_t slot = 0;
    CallbackEvent::Guid requestId{};
    std::int64_t totalCount = 0;  // of a count-only request
    std::int64_t cutLines = 0;    // lines the regex limits left unsearched
    std::uint16_t percent = 0;
    bool uncommitted = false;
    bool runEnded = false;  // the find's finish event is made: nothing reads the matches here again
    double elapsedSeconds = -1.0;
    double bytesPerSecond = 0.0;
    std::vector<std::u16string> messages;  // start and finish texts
};

}  // namespace vuna
