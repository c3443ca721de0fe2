#pragma once

#include <memory>

#include "engine/Chunk.h"
#include "engine/ProviderBlockRelease.h"
#include "engine/internal/TimeSearchMerge.h"
#include "engine/internal/TimeSearchResult.h"
#include "engine/TimestampFormat.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// Finds the time-stamped lines of one chunk whose delta to the time-stamped line before them
// lies in the merge's range, hands them to the merge and gives the chunk back. A match is the
// later line: its position and line, the delta in column, its time, and in length the preceding
// time-stamped line with its line end. Deleted by the pool after it ran.
template <class CharT>
class TimestampWorkPackage : public Orvik::WorkPackage {
public:
    TimestampWorkPackage(ProviderBlockRelease<CharT>& provider, Chunk<CharT>* chunk,
                         const TimestampFormat<CharT>& format, TimeSearchMerge& merge, std::int64_t minimum,
                         std::int64_t maximum)
        : WorkPackage(true),
          m_provider(provider),
          m_chunk(chunk),
          m_format(format),
          m_merge(merge),
          m_minimum(minimum),
          m_maximum(maximum) {}

    void run(std::int32_t threadIndex) override;

private:
    ProviderBlockRelease<CharT>& m_provider;
    Chunk<CharT>* m_chunk;
    const TimestampFormat<CharT>& m_format;  // the pass's copy, read only
    std::shared_ptr<TimeSearchResult> m_result;
    TimeSearchMerge& m_merge;
    std::int64_t m_minimum;
    std::int64_t m_maximum;
};

extern template class TimestampWorkPackage<char>;
extern template class TimestampWorkPackage<char16_t>;

}  // namespace vuna
