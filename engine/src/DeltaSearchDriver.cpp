/*
 * Runs a time pass whose work packages report to one merge, built with the bounds minimum and
 * maximum. The pass is told to end early once the merge counts limit matches; a limit of 0 or less
 * means none. Each hand-over carries what CopyMatches returns at that moment.
 */
#include "engine/internal/DeltaSearchDriver.h"

#include "TimePassLoop.h"
#include "engine/internal/TimeSearchMerge.h"
#include "engine/internal/TimestampWorkPackage.h"

namespace vuna {

template <class CharT>
void DeltaSearchDriver<CharT>::Run(const TimePassInput<CharT>& input, std::int64_t minimum,
                                   std::int64_t maximum, std::int64_t limit, Orvik::ThreadPool& pool,
                                   const HandOver& handOver) {
    TimeSearchMerge merge(minimum, maximum);
    RunTimePass(
        input, pool, merge.stop,
        [&](DataProvider<CharT>& provider, Chunk<CharT>* chunk) {
            return new TimestampWorkPackage<CharT>(provider, chunk, input.format, merge, minimum, maximum);
        },
        [&] { return limit > 0 && merge.MatchCount() >= static_cast<std::size_t>(limit); },
        [&](std::uint16_t percent, bool final) { handOver(merge.CopyMatches(), percent, final); });
}

template class DeltaSearchDriver<char>;
template class DeltaSearchDriver<char16_t>;

}  // namespace vuna
