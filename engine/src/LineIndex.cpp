/*
 * Holds the line counts of a file's blocks in two tables: analysis results gather in the
 * background table, lookups use the live one. Ranges queued with AddPending stay invisible to
 * lookups until Commit copies them across. In the live table a block's first is the sum of the
 * line ends before it, so a changed count shifts the blocks after it. Blocks not yet analysed
 * carry an estimate, taken from the average of the full blocks analysed so far.
 */
#include "engine/internal/LineIndex.h"

#include <algorithm>
#include <iterator>

namespace vuna {

// Returns the number of blocks to analyse, or 0 with m_tooManyBlocks set when there are more than
// maxBlocks. blockSize must not be zero.
std::int32_t LineIndex::Reset(std::int64_t size, std::int64_t blockSize, std::int64_t maxBlocks) {
    // Swapping with an empty temporary gives the old storage back, which clear() would not do.
    Table().swap(m_live);
    Table().swap(m_background);
    m_pending.clear();
    m_sectionSize = size;
    m_lastContiguous = -1;
    m_allAnalysed = false;
    m_finishedSent = false;
    m_staleFrom = -1;
    // Totals of an earlier table would skew the estimates of this one.
    m_analysedBlocks = 0;
    m_analysedLineEnds = 0;
    m_longest = 0;
    m_containsNul = false;
    m_timesAscending = true;
    // Rounds up, so a short last block counts too: size 2500 with blockSize 1000 gives 3.
    const std::int64_t blocks = (size + blockSize - 1) / blockSize;
    m_tooManyBlocks = blocks > maxBlocks;
    const auto n = static_cast<std::int32_t>(m_tooManyBlocks ? 0 : blocks);
    m_live.reserve(static_cast<std::size_t>(std::max(n, 128)));
    return n;
}

// Chains the new block to the last one: after first 300 with 20 line ends it gets first 320. The
// analysed totals stay untouched, so estimates never feed the average.
void LineIndex::AppendEstimate(std::uint32_t lineEnds) {
    BlockEntry entry;
    if (!m_live.empty()) entry.first = m_live.back().first + m_live.back().lineEnds;
    entry.lineEnds = lineEnds;
    m_live.push_back(entry);
}

// Overwrites entry.first with the value derived from the preceding block, whatever the caller put
// there.
std::uint32_t LineIndex::Store(Which which, std::int32_t index, BlockEntry entry, bool updateFollowing) {
    Table& table = TableOf(which);
    const auto at = static_cast<std::size_t>(index);
    // Fills the gap up to index with chained placeholders, so that table[at - 1] exists below.
    while (table.size() < at + 1) {
        BlockEntry placeholder;
        placeholder.first = table.empty() ? 0 : table.back().first + table.back().lineEnds;
        table.push_back(placeholder);
    }
    // Must be read before the slot is overwritten.
    const bool wasAnalysedFull = !table[at].IsEstimate() && table[at].IsFull();
    entry.first = index == 0 ? 0 : table[at - 1].first + table[at - 1].lineEnds;
    table[at] = entry;
    if ((entry.flags & BlockEntry::kHasNul) != 0) m_containsNul = true;
    // A block counted once stays counted once, however often it is analysed again.
    if (entry.IsFull() && !wasAnalysedFull) {
        ++m_analysedBlocks;
        m_analysedLineEnds += entry.lineEnds;
    }
    if (updateFollowing) {
        // Only the block right behind the analysed run extends it: with m_lastContiguous at 4,
        // block 5 moves it and block 7 does not.
        if (index == m_lastContiguous + 1) m_lastContiguous = index;
        if (at + 1 < table.size()) {
            // If this block now ends at line end 130 and the next began at 120, all later blocks
            // move by 10.
            const std::int64_t shift = entry.first + entry.lineEnds - table[at + 1].first;
            if (shift != 0)
                for (std::size_t k = at + 1; k < table.size(); ++k) table[k].first += shift;
        }
    }
    return entry.lineEnds;
}

// Starts both tables equal. The index is complete when the analysed run reaches the last block, as
// with 3 blocks and m_lastContiguous 2; m_finishedSent then keeps Commit from reporting it again.
bool LineIndex::FinishReset() {
    m_background = m_live;
    m_allAnalysed = static_cast<std::int64_t>(m_live.size()) == m_lastContiguous + 1;
    if (m_allAnalysed) m_finishedSent = true;
    return m_allAnalysed;
}

void LineIndex::SeedLive(const BlockEntry& first) { m_live.assign(1, first); }

// Expects block 0 in the live table already, as SeedLive leaves it, and therefore skips the cached
// block 0.
void LineIndex::AdoptCached(const Table& blocks, bool ascending, TraceDensitySamples samples,
                            bool containsNul) {
    if (blocks.size() > 1) m_live.insert(m_live.end(), blocks.begin() + 1, blocks.end());
    m_timesAscending = ascending;
    m_samples = std::move(samples);
    if (containsNul) m_containsNul = true;
    // Adopted blocks count as analysed, so FinishReset can find the index complete.
    m_lastContiguous = static_cast<std::int32_t>(m_live.size()) - 1;
}

void LineIndex::ClearLive() {
    m_live.clear();
    m_allAnalysed = false;
}

std::int32_t LineIndex::AddBackgroundBlock() {
    m_background.emplace_back();
    return static_cast<std::int32_t>(m_background.size() - 1);
}

// Store and Commit only ever set the flag; this is where it can be cleared again after blocks have
// changed.
void LineIndex::RecountNul() {
    if (!m_containsNul) return;
    m_containsNul = std::any_of(m_background.begin(), m_background.end(),
                                [](const BlockEntry& e) { return (e.flags & BlockEntry::kHasNul) != 0; });
}

// Writes to the background table only and leaves first as given; Commit recomputes it in the live
// copy.
void LineIndex::PublishCounted(std::int32_t first, const BlockEntry* begin, const BlockEntry* end) {
    const auto from = static_cast<std::size_t>(first);
    const auto count = static_cast<std::size_t>(end - begin);
    if (m_background.size() < from + count) m_background.resize(from + count);
    std::copy(begin, end, m_background.begin() + static_cast<std::ptrdiff_t>(from));
}

void LineIndex::EndPass(bool complete) {
    m_allAnalysed = complete;
    if (complete) m_finishedSent = true;
}

// Returns how many full blocks have no line end. On the way it clears m_timesAscending if a block
// starts earlier than the one before; pairs with a missing time (-1) are not judged.
std::int32_t LineIndex::CheckBackground() {
    std::int32_t without = 0;
    for (std::size_t i = 0; i < m_background.size(); ++i) {
        const BlockEntry& e = m_background[i];
        if (i > 0 && e.firstTime != -1 && m_background[i - 1].firstTime != -1 &&
            e.firstTime < m_background[i - 1].firstTime)
            m_timesAscending = false;
        if (e.IsFull() && e.lineEnds == 0) ++without;
    }
    return without;
}

void LineIndex::AddPending(std::int32_t first, std::int32_t count) {
    // Summed in 64 bits, as first + count could overflow 32.
    const std::int64_t end = static_cast<std::int64_t>(first) + count;
    bool add = true;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const std::int64_t itEnd = static_cast<std::int64_t>(it->first) + it->second;
        if (first <= it->first && itEnd <= end) {
            it = m_pending.erase(it);  // the new range covers it
            continue;
        }
        if (it->first <= first && end <= itEnd) add = false;
        ++it;
    }
    // Partly overlapping ranges are both kept, which merely copies some blocks twice.
    if (add) m_pending.emplace_back(first, count);
}

LineIndex::CommitResult LineIndex::Commit(bool connected) {
    CommitResult result;
    // Nothing to copy, but a finished notice held back by an earlier call may still be due.
    if (m_pending.empty()) {
        if (m_allAnalysed && !m_finishedSent) {
            m_finishedSent = true;
            result.sendFinished = true;
        }
        return result;
    }
    std::int64_t lowest = -1;
    for (const auto& [first, count] : m_pending) {
        const std::size_t end = static_cast<std::size_t>(first) + static_cast<std::size_t>(count);
        if (first < 0 || end > m_background.size()) continue;
        if (m_live.size() < end) m_live.resize(end);
        std::copy(m_background.begin() + first, m_background.begin() + static_cast<std::ptrdiff_t>(end),
                  m_live.begin() + first);
        if (lowest < 0 || first < lowest) lowest = first;
    }
    m_pending.clear();
    if (lowest < 0) return result;

    // Integer average: 1000 line ends in 3 blocks give 333. While it is 0, existing estimates stay
    // as they are.
    const auto estimate =
        static_cast<std::uint32_t>(m_analysedBlocks > 0 ? m_analysedLineEnds / m_analysedBlocks : 0);
    std::int32_t contiguous = m_lastContiguous;
    std::uint32_t longest = m_longest;
    bool nul = m_containsNul;
    if (lowest == contiguous + 1) contiguous = static_cast<std::int32_t>(lowest);
    if (estimate > 0 && m_live[static_cast<std::size_t>(lowest)].IsEstimate())
        m_live[static_cast<std::size_t>(lowest)].lineEnds = estimate;
    std::size_t start = static_cast<std::size_t>(lowest);
    // Block 0 has no predecessor for the loop to chain from.
    if (start == 0) {
        m_live[0].first = 0;
        longest = std::max<std::uint32_t>(longest, std::uint32_t{m_live[0].longest});
        if (contiguous < 0 && !m_live[0].IsEstimate()) contiguous = 0;
        start = 1;
    }
    for (std::size_t i = start; i < m_live.size(); ++i) {
        BlockEntry& e = m_live[i];
        const BlockEntry& previous = m_live[i - 1];
        longest = std::max<std::uint32_t>(longest, std::uint32_t{e.longest});
        if ((e.flags & BlockEntry::kHasNul) != 0) nul = true;
        // Picks up blocks committed out of order: if 5 and 6 came earlier, committing 4 carries
        // the run on to 6.
        if (!e.IsEstimate() && static_cast<std::int64_t>(i) == contiguous + 1)
            contiguous = static_cast<std::int32_t>(i);
        // Has to happen before the next round, which derives its first from this count.
        if (e.IsEstimate() && estimate > 0) e.lineEnds = estimate;
        if (e.firstTime != -1 && previous.firstTime != -1 && e.firstTime < previous.firstTime)
            m_timesAscending = false;
        e.first = previous.first + previous.lineEnds;
    }
    m_lastContiguous = contiguous;
    m_longest = longest;
    m_containsNul = nul;
    m_allAnalysed = static_cast<std::int64_t>(m_live.size()) == contiguous + 1;
    result.committed = true;
    // With one or two blocks and no connection the notice waits for a later call that has nothing
    // pending.
    if (m_allAnalysed && (m_live.size() > 2 || connected) && !m_finishedSent) {
        m_finishedSent = true;
        result.sendFinished = true;
    }
    return result;
}

std::int32_t LineIndex::LineToBlock(std::int64_t n) const {
    if (m_live.empty() || n < 0) return -1;
    // Line 0 starts in block 0 even when later blocks also begin on it.
    if (n == 0) return 0;
    // Line n starts after line feed n - 1: the last block with at most n - 1 line ends before it.
    // Blocks without a line feed share their first with the next block, so an equal first does
    // not end the search.
    const std::int64_t key = n - 1;
    auto it = std::upper_bound(m_live.begin(), m_live.end(), key,
                               [](std::int64_t k, const BlockEntry& e) { return k < e.first; });
    if (it == m_live.begin()) return -1;
    return static_cast<std::int32_t>(it - m_live.begin() - 1);
}

// The last block is enough, since its first sums up all earlier ones: first 90, 10 line ends and
// an unterminated last line make 101.
std::uint64_t LineIndex::CountLines(const Table& table) {
    if (table.empty()) return 0;
    const BlockEntry& last = table.back();
    return static_cast<std::uint64_t>(last.first) + last.lineEnds +
           ((last.flags & BlockEntry::kUnterminated) != 0 ? 1 : 0);
}

}  // namespace vuna
