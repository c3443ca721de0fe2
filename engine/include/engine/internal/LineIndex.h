#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/BlockEntry.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// The block table of one line file: the live table that line numbers come from, the background
// table that the passes fill, the ranges of it waiting to be copied into the live table, and
// what follows from them (the exact prefix, whether every block is exact, the lines a block is
// estimated to hold). Its lock is the file's block lock: the page and its records are built from
// the live table under it. What other threads read without the lock is atomic; the tables
// change only through the operations below.
class LineIndex {
public:
    using Table = std::vector<BlockEntry>;
    using TraceDensitySamples = std::vector<std::pair<double, double>>;
    enum class Which { kLive, kBackground };

    TracedCriticalSection& Lock() const VUNA_RETURN_CAPABILITY(m_lock) { return m_lock; }
    bool IsLockHeldByCurrentThread() const { return m_lock.HeldByCurrentThread(); }

    // ---- read anywhere ----
    bool IsAllAnalysed() const { return m_allAnalysed.load(); }
    // A change of the file makes the table incomplete until a pass has run again.
    void MarkIncomplete() { m_allAnalysed = false; }
    std::int32_t LastContiguous() const { return m_lastContiguous.load(); }
    // The known size of the section, -1 when not known.
    std::int64_t SectionSize() const { return m_sectionSize.load(); }
    void SetSectionSize(std::int64_t size) { m_sectionSize = size; }
    // The section has more blocks than the table can number: the table stays empty.
    bool HasTooManyBlocks() const { return m_tooManyBlocks.load(); }
    std::uint32_t Longest() const { return m_longest.load(); }
    bool ContainsNul() const { return m_containsNul.load(); }

    // ---- under the lock ----
    const Table& Live() const VUNA_REQUIRES(m_lock) { return m_live; }
    const Table& Background() const VUNA_REQUIRES(m_lock) { return m_background; }
    // Forgets both tables and what follows from them, for a section of size bytes: the number of
    // blocks the new table is to hold, 0 when they would be more than maxBlocks.
    std::int32_t Reset(std::int64_t size, std::int64_t blockSize, std::int64_t maxBlocks)
        VUNA_REQUIRES(m_lock);
    // An estimated block after the last one of the live table.
    void AppendEstimate(std::uint32_t lineEnds) VUNA_REQUIRES(m_lock);
    // Stores the analysed entry of block index (placeholders before it as needed); its first line
    // follows from the block before. With updateFollowing the exact prefix grows over it and the
    // blocks after it are renumbered. Returns the block's line ends.
    std::uint32_t Store(Which which, std::int32_t index, BlockEntry entry, bool updateFollowing)
        VUNA_REQUIRES(m_lock);
    // After the table was built from block 0, the last blocks and estimates: the background table
    // starts as a copy; true when every block is exact already (the finished event is then due).
    bool FinishReset() VUNA_REQUIRES(m_lock);
    // A table from the line-information cache: SeedLive puts its block 0 in place, for Store to
    // analyse again; once that agrees, AdoptCached takes the rest (or ClearLive drops it).
    void SeedLive(const BlockEntry& first) VUNA_REQUIRES(m_lock);
    void AdoptCached(const Table& blocks, bool ascending, TraceDensitySamples samples, bool containsNul)
        VUNA_REQUIRES(m_lock);
    void ClearLive() VUNA_REQUIRES(m_lock);
    // An empty block after the last one of the background table; its index.
    std::int32_t AddBackgroundBlock() VUNA_REQUIRES(m_lock);
    // Whether a block of the background table holds NUL characters (after appended blocks).
    void RecountNul() VUNA_REQUIRES(m_lock);
    void SetTooManyBlocks(bool on) { m_tooManyBlocks = on; }
    // Counted blocks [first, first + count) of a pass into the background table.
    void PublishCounted(std::int32_t first, const BlockEntry* begin, const BlockEntry* end)
        VUNA_REQUIRES(m_lock);
    // A pass ended; complete when it counted every block.
    void EndPass(bool complete) VUNA_REQUIRES(m_lock);
    // Notes blocks of the background table whose times go backwards; returns how many full blocks
    // hold no line end (the block size is then too small).
    std::int32_t CheckBackground() VUNA_REQUIRES(m_lock);

    // Registers a range of the background table for Commit; false when a registered range holds it.
    void AddPending(std::int32_t first, std::int32_t count) VUNA_REQUIRES(m_lock);
    struct CommitResult {
        bool committed = false;     // the live table changed
        bool sendFinished = false;  // every block is exact now and the view was not told yet
    };
    // Copies the registered ranges into the live table and renumbers the blocks after them;
    // estimated blocks get the average of the exact ones. A table of two blocks or less reports
    // completion only to a connected view (the open reports it for those).
    CommitResult Commit(bool connected) VUNA_REQUIRES(m_lock);

    // The lines of the live / background table (an unterminated last line counts).
    std::uint64_t LiveLineCount() const VUNA_REQUIRES(m_lock) { return CountLines(m_live); }
    std::uint64_t BackgroundLineCount() const VUNA_REQUIRES(m_lock) { return CountLines(m_background); }
    // The block where line n starts, -1 when none.
    std::int32_t LineToBlock(std::int64_t n) const VUNA_REQUIRES(m_lock);

    // The first block whose page records may be stale, -1 none.
    std::int32_t StaleFrom() const VUNA_REQUIRES(m_lock) { return m_staleFrom; }
    void SetStaleFrom(std::int32_t block) VUNA_REQUIRES(m_lock) { m_staleFrom = block; }
    bool TimesAscending() const VUNA_REQUIRES(m_lock) { return m_timesAscending; }
    const TraceDensitySamples& DensitySamples() const VUNA_REQUIRES(m_lock) { return m_samples; }
    void SetDensitySamples(TraceDensitySamples samples) VUNA_REQUIRES(m_lock) {
        m_samples = std::move(samples);
    }

private:
    static std::uint64_t CountLines(const Table& table);
    Table& TableOf(Which which) VUNA_REQUIRES(m_lock) {
        return which == Which::kLive ? m_live : m_background;
    }

    mutable TracedCriticalSection m_lock;
    Table m_live VUNA_GUARDED_BY(m_lock);
    Table m_background VUNA_GUARDED_BY(m_lock);
    std::vector<std::pair<std::int32_t, std::int32_t>> m_pending VUNA_GUARDED_BY(m_lock);  // first, count
    std::int32_t m_staleFrom VUNA_GUARDED_BY(m_lock) = -1;
    bool m_finishedSent VUNA_GUARDED_BY(m_lock) = false;
    // Totals of the exact full blocks, for the estimate of the others.
    std::int64_t m_analysedBlocks VUNA_GUARDED_BY(m_lock) = 0;
    std::int64_t m_analysedLineEnds VUNA_GUARDED_BY(m_lock) = 0;
    bool m_timesAscending VUNA_GUARDED_BY(m_lock) = true;
    TraceDensitySamples m_samples VUNA_GUARDED_BY(m_lock);
    // Written under the lock (the size also by a fresh query of it), read anywhere.
    std::atomic<std::int32_t> m_lastContiguous{-1};
    std::atomic<bool> m_allAnalysed{false};
    std::atomic<std::int64_t> m_sectionSize{-1};
    std::atomic<bool> m_tooManyBlocks{false};
    std::atomic<std::uint32_t> m_longest{0};
    std::atomic<bool> m_containsNul{false};
};

}  // namespace vuna
