#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/TimePassInput.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

// One delta-time collection over a file's section: every delta between consecutive time stamps,
// in file order, one TimestampCollectWorkPackage per chunk on the pool.
template <class CharT>
class CollectionDriver {
public:
    // Receives the deltas merged since the previous call: after the first chunk, then rate-limited
    // with the progress in percent, and a last time (final) when every package has run.
    using HandOver =
        std::function<void(std::vector<std::int64_t>&& deltas, std::uint16_t percent, bool final)>;

    static void Run(const TimePassInput<CharT>& input, Orvik::ThreadPool& pool, const HandOver& handOver);
};

extern template class CollectionDriver<char>;
extern template class CollectionDriver<char16_t>;

}  // namespace vuna
