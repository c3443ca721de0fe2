#include <algorithm>
#include <vector>

#include "BlockLockScope.h"
#include "engine/ReadBuffer.h"
#include "engine/VirtualLineFile.h"
#include "engine/internal/TimeState.h"

namespace vuna {
namespace {

constexpr std::int64_t kDay = 86400000000LL;
// Stamps of at most this value are elapsed times or times of day, not dates.
constexpr std::int64_t kTwoYears = 63072000000000LL;

// A copy: the packed field must not be bound to a reference.
std::int64_t FirstTimeOf(const std::vector<BlockEntry>& table, std::int64_t i) {
    return table[static_cast<std::size_t>(i)].firstTime;
}

}  // namespace

std::int64_t VirtualLineFile::GetTimeAtPosition(std::int64_t position) {
    if (position < 0 || !HasTimePattern()) return -1;
    const std::int64_t blockSize = std::max<std::int64_t>(m_settings.blockSize, 4);
    const std::int64_t windowStart = position - position % (blockSize / 2);
    // A stamp at the file's start stands behind the byte-order mark; only the rest of the window
    // from the position on is read.
    std::int64_t start = std::max<std::int64_t>(position, m_bomLength);
    if (m_wide) start &= ~std::int64_t{1};
    const std::int64_t end = windowStart + blockSize;
    if (start >= end) return -1;
    std::int64_t time = -1;
    {
        BlockLockScope hold(*this);
        ReadBuffer* buffer = m_reader.CreateReadBuffer(end - start, false);
        if (buffer == nullptr) return -1;
        buffer->noChecksum = true;
        FillReadBuffer(buffer, start, true);
        if (m_wide) {
            const auto* text = reinterpret_cast<const char16_t*>(buffer->data);
            FindNextTimestamp(m_format16, text, text + buffer->dataLength / 2, time);
        } else {
            const auto* text = reinterpret_cast<const char*>(buffer->data);
            FindNextTimestamp(m_format8, text, text + buffer->dataLength, time);
        }
        m_reader.ReleaseReadBuffer(buffer);
    }
    if (time < 0) return -1;
    const std::int64_t shift = m_time->Shift();
    if (shift != 0) {
        time += shift;
        if (time < 0) time += kDay;
    }
    return time;
}

std::int64_t VirtualLineFile::FindTimePosition(std::int64_t time) { return LookUpTimeLine(time).position; }

std::int64_t VirtualLineFile::FindTimeLine(std::int64_t time) { return LookUpTimeLine(time).line; }

VirtualLineFile::TimeLine VirtualLineFile::LookUpTimeLine(std::int64_t time) {
    if (!HasTimePattern()) return {};
    const bool hasDay = (m_wide ? GetTimestampFormat16().dayPos : GetTimestampFormat8().dayPos) >= 0;
    std::int64_t target = time - m_time->Shift();
    if (!hasDay && (target < 0 || target > kTwoYears)) {
        // Times of day: a date-time target is looked up by its time of day.
        target %= kDay;
        if (target < 0) target += kDay;
    }
    // The last block whose first time is at or before the target, and the next timed block after
    // it: a binary search over the table (in place, as this runs on every synchronised move),
    // passing over the blocks whose first time is not known yet.
    std::int64_t startLine = 0;
    std::int64_t stopLine = -1;  // the line holding the end of the next timed block; -1 the end
    {
        BlockLockScope hold(*this);
        const auto count = static_cast<std::int64_t>(m_index.Live().size());
        std::int64_t before = -1;  // the candidate
        std::int64_t low = 0, high = count;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            std::int64_t timed = middle;
            while (timed < high && FirstTimeOf(m_index.Live(), timed) < 0) ++timed;
            if (timed == high) {
                high = middle;
            } else if (FirstTimeOf(m_index.Live(), timed) <= target) {
                before = timed;
                low = timed + 1;
            } else {
                high = middle;
            }
        }
        std::int64_t next = before + 1;
        while (next < count && FirstTimeOf(m_index.Live(), next) < 0) ++next;
        if (next < count) {
            // From the table, so that no page is read for it.
            const BlockEntry& stop = m_index.Live()[static_cast<std::size_t>(next)];
            const std::int64_t stopFirst = stop.first;
            const std::int64_t stopEnds = stop.lineEnds;
            if (stopFirst >= 0) stopLine = stopFirst + stopEnds;
        }
        if (before >= 0) {
            // A copy: the packed field must not be bound to a reference.
            const std::int64_t first = m_index.Live()[static_cast<std::size_t>(before)].first;
            startLine = first < 0 ? 0 : first;
        }
    }
    // Inside the blocks, the first timed line at or after the target by bisection over the lines
    // (a line without a stamp counts as the next timed line after it).
    const std::int64_t lineCount = static_cast<std::int64_t>(GetLineCount());
    std::int64_t low = startLine;
    std::int64_t high = stopLine < 0 ? lineCount : std::min(stopLine + 1, lineCount);
    TimeLine found;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        std::int64_t line = middle;
        const LineRecord* record = nullptr;
        for (; line < high; ++line) {
            record = GetLine(line, false);
            if (record == nullptr || record->time >= 0) break;
        }
        if (line == high || record == nullptr) {
            high = middle;
        } else if (record->time < target) {
            low = line + 1;
        } else {
            found = {record->position, record->line};
            high = middle;
        }
    }
    return found;
}

}  // namespace vuna
