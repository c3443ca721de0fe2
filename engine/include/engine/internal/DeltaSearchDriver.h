#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/FindMatch.h"
#include "engine/TimePassInput.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

// One delta-time search over a file's section: every time-stamped line whose delta to the
// time-stamped line before it lies in [minimum, maximum] (-1: open), one TimestampWorkPackage
// per chunk on the pool. Stops queueing once limit matches are merged (limit <= 0: none); the
// packages already queued still add theirs.
template <class CharT>
class DeltaSearchDriver {
public:
    // Receives all matches merged so far: after the first chunk, then rate-limited with the
    // progress in percent, and a last time (final) when every package has run.
    using HandOver = std::function<void(std::vector<FindMatch>&& matches, std::uint16_t percent, bool final)>;

    static void Run(const TimePassInput<CharT>& input, std::int64_t minimum, std::int64_t maximum,
                    std::int64_t limit, Orvik::ThreadPool& pool, const HandOver& handOver);
};

extern template class DeltaSearchDriver<char>;
extern template class DeltaSearchDriver<char16_t>;

}  // namespace vuna
