/*
 * Measures the time between neighbouring timestamped lines of one chunk and collects the later
 * line of a pair whose difference lies in the wanted range. Positions are absolute, but line
 * numbers count from the start of the chunk. The first and last stamped lines go into the result
 * along with the matches and the line count, and m_merge receives it before the chunk is released,
 * because the text is read until then.
 */
#include "engine/internal/TimestampWorkPackage.h"

#include <algorithm>

#include "engine/TextSearcher.h"

namespace vuna {
namespace {

template <class CharT>
std::int64_t countLineFeeds(const CharT* from, const CharT* to) {
    return static_cast<std::int64_t>(std::count(from, to, CharT('\n')));
}

}  // namespace

template <class CharT>
void TimestampWorkPackage<CharT>::run(std::int32_t) {
    m_result = std::make_shared<TimeSearchResult>();
    TimeSearchResult& r = *m_result;
    r.chunk = m_chunk->sequence;
    const CharT* text = m_chunk->text;
    const CharT* end = text + m_chunk->length;
    // Turns a pointer into a byte position: with a chunk at 4096, ten char16_t units on gives
    // 4116.
    auto positionOf = [&](const CharT* p) {
        return m_chunk->position +
               static_cast<std::int64_t>(p - text) * static_cast<std::int64_t>(sizeof(CharT));
    };
    std::int64_t lines = 0;
    const CharT* counted = text;  // line feeds before it are in lines
    std::int64_t value = -1;
    const CharT* at = FindNextTimestamp(m_format, text, end, value);
    if (at != nullptr) {
        const CharT* start = TextSearcher<CharT>::LineStart(text, at);
        lines += countLineFeeds(counted, start);
        counted = start;
        FindMatch stamped;
        stamped.position = positionOf(start);
        stamped.line = lines;
        stamped.column = value;
        stamped.timeStamp = value;
        r.first = r.last = stamped;
        for (;;) {
            if (m_merge.stop.load()) {
                r.complete = false;
                break;
            }
            // The search goes on behind the line feed, so a second timestamp in the same line is
            // not used.
            const CharT* lf = std::find(at, end, CharT('\n'));
            if (lf == end) break;
            const CharT* next = lf + 1;
            at = FindNextTimestamp(m_format, next, end, value);
            if (at == nullptr) break;
            const CharT* newStart = TextSearcher<CharT>::LineStart(next, at);
            lines += countLineFeeds(counted, newStart);
            counted = newStart;
            // Stamps 1000, 1500 and 4000 give the differences 500 and 2500; r.last moves on even
            // when no match is stored.
            const std::int64_t d = value - r.last.timeStamp;
            if (TimeSearchMerge::InRange(d, m_minimum, m_maximum)) {
                FindMatch m;
                m.position = positionOf(newStart);
                m.line = lines;
                m.column = d;
                m.value = -1;
                m.length = static_cast<std::int32_t>(next - start);
                m.timeStamp = value;
                m.expression = -1;
                r.matches.push_back(m);
            }
            start = newStart;
            stamped.position = positionOf(start);
            stamped.line = lines;
            stamped.column = value;
            stamped.timeStamp = value;
            r.last = stamped;
        }
    }
    // Also reached after a stop, so the line feeds of the whole chunk are counted even for an
    // incomplete result.
    lines += countLineFeeds(counted, end);
    r.lines = lines + (m_chunk->valid != 0 ? 1 : 0);
    m_merge.AddResult(m_result);
    m_provider.ReleaseChunk(m_chunk);
}

template class TimestampWorkPackage<char>;
template class TimestampWorkPackage<char16_t>;

}  // namespace vuna
