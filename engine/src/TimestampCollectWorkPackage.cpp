#include "engine/internal/TimestampCollectWorkPackage.h"

namespace vuna {

template <class CharT>
void TimestampCollectWorkPackage<CharT>::run(std::int32_t) {
    m_result = std::make_shared<CollectTimeResult>();
    CollectTimeResult& r = *m_result;
    r.chunk = m_chunk->sequence;
    const CharT* end = m_chunk->text + m_chunk->length;
    std::int64_t value = -1;
    const CharT* at = FindNextTimestamp(m_format, static_cast<const CharT*>(m_chunk->text), end, value);
    if (at != nullptr) {
        r.firstTime = r.lastTime = value;
        for (;;) {
            if (m_merge.stop.load()) {
                r.complete = false;
                break;
            }
            at = FindNextTimestamp(m_format, at + m_format.length, end, value);
            if (at == nullptr) break;
            r.deltas.push_back(value - r.lastTime);
            r.lastTime = value;
        }
    }
    r.endCount = m_chunk->valid != 0 ? 1 : 0;
    m_merge.AddResult(m_result);
    m_provider.ReleaseChunk(m_chunk);
}

template class TimestampCollectWorkPackage<char>;
template class TimestampCollectWorkPackage<char16_t>;

}  // namespace vuna
