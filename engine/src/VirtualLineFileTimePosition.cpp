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

}  // namespace

std::int64_t VirtualLineFile::GetTimeAtPosition(std::int64_t position) {
    if (position < 0 || !HasTimePattern()) return -1;
    const std::int64_t blockSize = std::max<std::int64_t>(m_settings.blockSize, 4);
    const std::int64_t windowStart = position - position % (blockSize / 2);
    std::int64_t time = -1;
    {
        BlockLockScope hold(*this);
        ReadBuffer* buffer = m_reader.CreateReadBuffer(blockSize, false);
        if (buffer == nullptr) return -1;
        buffer->noChecksum = true;
        FillReadBuffer(buffer, windowStart, true);
        // A stamp at the file's start stands behind the byte-order mark.
        std::int64_t from = std::max<std::int64_t>(position, m_bomLength) - windowStart;
        if (m_wide) from &= ~std::int64_t{1};
        if (from < buffer->dataLength) {
            if (m_wide) {
                const auto* text = reinterpret_cast<const char16_t*>(buffer->data);
                FindNextTimestamp(m_format16, text + from / 2, text + buffer->dataLength / 2, time);
            } else {
                const auto* text = reinterpret_cast<const char*>(buffer->data);
                FindNextTimestamp(m_format8, text + from, text + buffer->dataLength, time);
            }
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

std::int64_t VirtualLineFile::FindTimePosition(std::int64_t time) {
    if (!HasTimePattern()) return -1;
    const bool hasDay = (m_wide ? GetTimestampFormat16().dayPos : GetTimestampFormat8().dayPos) >= 0;
    std::int64_t target = time - m_time->Shift();
    if (!hasDay && (target < 0 || target > kTwoYears)) {
        // Times of day: a date-time target is looked up by its time of day.
        target %= kDay;
        if (target < 0) target += kDay;
    }
    const std::vector<BlockEntry> table = CopyBlockTable();
    if (table.empty()) return -1;
    // The blocks whose first time is known, in file order (their times rise in a monotone log).
    std::vector<std::int32_t> timed;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].firstTime >= 0) timed.push_back(static_cast<std::int32_t>(i));
    const auto after = std::upper_bound(
        timed.begin(), timed.end(), target,
        [&](std::int64_t t, std::int32_t b) { return t < table[static_cast<std::size_t>(b)].firstTime; });
    const std::int32_t startBlock = after == timed.begin() ? 0 : *(after - 1);
    // The first line at or after the target lies before the end of the next timed block.
    const std::int64_t stopPosition =
        after == timed.end() ? INT64_MAX : (static_cast<std::int64_t>(*after) + 1) * m_settings.blockSize;
    // A copy: the packed field must not be bound to a reference.
    const std::int64_t blockFirstLine = table[static_cast<std::size_t>(startBlock)].first;
    std::int64_t line = blockFirstLine < 0 ? 0 : blockFirstLine;
    for (;; ++line) {
        const LineRecord* record = GetLine(line, false);
        if (record == nullptr || record->position >= stopPosition) return -1;
        if (record->time >= 0 && record->time >= target) return record->position;
    }
}

}  // namespace vuna
