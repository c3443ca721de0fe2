/*
 * Runs a time pass over the input and hands the collected time differences on in portions.
 * RunTimePass gets three functions for this: one makes the work package for a chunk, one never
 * asks for an early end, and one passes on the differences added since the previous hand-over.
 */
#include "engine/internal/CollectionDriver.h"

#include "TimePassLoop.h"
#include "engine/internal/CollectTimeMerge.h"
#include "engine/internal/TimestampCollectWorkPackage.h"

namespace vuna {

template <class CharT>
void CollectionDriver<CharT>::Run(const TimePassInput<CharT>& input, Orvik::ThreadPool& pool,
                                  const HandOver& handOver) {
    CollectTimeMerge merge;
    RunTimePass(
        input, pool, merge.stop,
        [&](DataProvider<CharT>& provider, Chunk<CharT>* chunk) {
            return new TimestampCollectWorkPackage<CharT>(provider, chunk, input.format, merge);
        },
        [] { return false; },
        [&](std::uint16_t percent, bool final) {
            std::vector<std::int64_t> deltas;
            merge.TakeNew(deltas);
            handOver(std::move(deltas), percent, final);
        });
}

template class CollectionDriver<char>;
template class CollectionDriver<char16_t>;

}  // namespace vuna
