/*
 * Holds the matches found in one file, or just their number, and reads the matching lines back
 * from disk when asked. ReadMatchLines opens the file again by its path and packs the lines into
 * one buffer with an offset for each; WideLineText and NarrowLineText then pick a line out of that
 * block. If the buffer or the file cannot be had, the block keeps size 0, which both turn into
 * empty text.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "PosixIo.h"
#include "engine/FindInFiles.h"
#include "engine/FindResultSlot.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

constexpr std::size_t kTerminator = 2;  // the 16-bit zero after each line

}  // namespace

FindFileResult::FindFileResult() = default;

FindFileResult::FindFileResult(VirtualLineFile& file)
    : m_path(Orvik::fromUtf8(file.GetPath())),
      m_wideText(file.IsWide()),
      m_bomLength(static_cast<std::uint8_t>(file.GetBomLength())) {
    if (const FindResultSlot* slot = file.GetFindResultSlot(0)) {
        CopyMatches(slot->matches);
        m_stoppedEarly = slot->canceled != 0;
    }
}

FindFileResult::FindFileResult(VirtualLineFile& file, std::uint64_t count)
    : m_path(Orvik::fromUtf8(file.GetPath())),
      m_wideText(file.IsWide()),
      m_countOnly(true),
      m_matchCount(count) {}

FindFileResult::FindFileResult(std::u16string path, bool wide, std::uint8_t bomLength,
                               const std::vector<FindMatch>& matches, bool stoppedEarly)
    : m_path(std::move(path)), m_wideText(wide), m_bomLength(bomLength), m_stoppedEarly(stoppedEarly) {
    CopyMatches(matches);
}

void FindFileResult::CopyMatches(const std::vector<FindMatch>& matches) {
    if (matches.empty()) return;
    // The capacity doubles from kFirstCapacity until the matches fit. Without matches nothing is
    // allocated and m_matches stays as it was.
    std::size_t capacity = kFirstCapacity;
    while (capacity < matches.size()) capacity *= 2;
    m_matches = std::make_unique<FindMatch[]>(capacity);
    std::copy(matches.begin(), matches.end(), m_matches.get());
    m_capacity = capacity;
    m_count = matches.size();
}

std::uint64_t FindFileResult::GetMatchCount() const { return m_countOnly ? m_matchCount : m_count; }

void FindFileResult::ReadMatchLines(MatchLineBlock& block, std::int64_t positionShift) const {
    block.data.reset();
    block.size = 0;
    block.offsets.assign(m_count, 0);
    // The records count a line's length in code units.
    const std::int64_t unit = m_wideText ? 2 : 1;
    std::size_t size = 0;
    // Reserves the full lengths: a wide line of 5 units takes 5 * 2 + 2 = 12 bytes. A negative
    // length counts as 0 here and in the loop below, so the lines written cannot outgrow the
    // buffer.
    for (std::size_t i = 0; i < m_count; ++i)
        size += static_cast<std::size_t>(std::max(m_matches[i].length, 0) * unit) + kTerminator;
    if (m_count == 0) return;
    block.data.reset(new (std::nothrow) char[size]);
    if (!block.data) return;  // every offset 0 with size 0: all texts empty
    const int fd = ::open(Orvik::toUtf8(m_path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        block.data.reset();
        return;
    }
    block.size = size;
    std::size_t at = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        const FindMatch& m = m_matches[i];
        block.offsets[i] = at;
        const std::int64_t want = std::max<std::int64_t>(m.length, 0) * unit;
        std::int64_t got = 0;
        // A failed read or a negative shifted position leaves an empty line, so the offsets still
        // agree with the matches by index.
        if (want > 0 && m.position + positionShift >= 0)
            got = std::max<std::int64_t>(
                posix::ReadAt(fd, block.data.get() + at, want, m.position + positionShift), 0);
        auto length = static_cast<std::size_t>(got);
        char* line = block.data.get() + at;
        if (m_wideText) {
            // A short read can end inside a unit: 7 bytes become 6.
            length &= ~std::size_t{1};
            while (length >= 2) {
                char16_t unit = 0;
                std::memcpy(&unit, line + length - 2, 2);
                if (unit != u'\n' && unit != u'\r') break;
                length -= 2;
            }
        } else {
            while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
        }
        line[length] = 0;
        line[length + 1] = 0;
        // The next line follows the trimmed one: a narrow "ab" with CR and LF uses 2 + 2 of its 6
        // reserved bytes. Bytes after the last line stay unset, so lines must be found through the
        // offsets.
        at += length + kTerminator;
    }
    ::close(fd);
}

std::u16string FindFileResult::WideLineText(const MatchLineBlock& block, std::size_t i) const {
    if (!m_wideText) return Orvik::fromUtf8(NarrowLineText(block, i));
    std::u16string text;
    if (block.size == 0 || i >= block.offsets.size()) return text;
    // The bound keeps the two-byte read inside the buffer. The text ends at the first zero unit,
    // even one that came from the file.
    for (std::size_t at = block.offsets[i]; at + 1 < block.size; at += 2) {
        char16_t unit = 0;
        std::memcpy(&unit, block.data.get() + at, 2);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::string_view FindFileResult::NarrowLineText(const MatchLineBlock& block, std::size_t i) const {
    if (block.size == 0 || i >= block.offsets.size() || block.offsets[i] >= block.size) return {};
    const char* start = block.data.get() + block.offsets[i];
    // The view points into the block and is valid until the block is refilled or released.
    return {start, ::strnlen(start, block.size - block.offsets[i])};
}

}  // namespace vuna
