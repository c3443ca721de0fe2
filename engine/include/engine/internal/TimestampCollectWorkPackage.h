#pragma once

#include <memory>

#include "engine/Chunk.h"
#include "engine/internal/CollectTimeMerge.h"
#include "engine/internal/CollectTimeResult.h"
#include "engine/ProviderBlockRelease.h"
#include "engine/TimestampFormat.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// Collects the deltas between the time stamps of one chunk, hands them to the merge and gives
// the chunk back. Deleted by the pool after it ran.
template <class CharT>
class TimestampCollectWorkPackage : public Orvik::WorkPackage {
public:
    TimestampCollectWorkPackage(ProviderBlockRelease<CharT>& provider, Chunk<CharT>* chunk,
                                const TimestampFormat<CharT>& format, CollectTimeMerge& merge)
        : WorkPackage(true), m_provider(provider), m_chunk(chunk), m_format(format), m_merge(merge) {}

    void run(std::int32_t threadIndex) override;

private:
    ProviderBlockRelease<CharT>& m_provider;
    Chunk<CharT>* m_chunk;
    const TimestampFormat<CharT>& m_format;  // the pass's copy, read only
    std::shared_ptr<CollectTimeResult> m_result;
    CollectTimeMerge& m_merge;
};

extern template class TimestampCollectWorkPackage<char>;
extern template class TimestampCollectWorkPackage<char16_t>;

}  // namespace vuna
