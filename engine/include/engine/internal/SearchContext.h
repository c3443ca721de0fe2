#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/FindMatch.h"
#include "engine/FindParameters.h"
#include "engine/PatternItemList.h"
#include "engine/internal/PagePrefault.h"
#include "engine/internal/SearchTerm.h"
#include "engine/internal/TextSearchResult.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// The shared state of one search run: merges the chunk results strictly in chunk order, so the
// two match lists (the part before the start position, searched last, and the part from the
// start position on) grow only in file order whatever order the workers finish in. The data
// members are guarded by Lock().
template <class CharT>
class SearchContext {
public:
    // firstLineBase: the line of the start position. workers: one simple-pattern set each.
    SearchContext(const FindParameters& request, const SearchSetup<CharT>& setup, std::int64_t firstLineBase,
                  std::int64_t sectionStart, std::size_t workers);

    // Hands one chunk result over (any thread); bytes: the chunk's size in bytes.
    void AddResult(std::shared_ptr<TextSearchResult> result, std::int64_t bytes);

    // The simple patterns of a worker; null for an index beyond the sets made.
    std::vector<PatternItemList<CharT>>* PatternsFor(std::int32_t worker);
    // A fresh copy of the compiled patterns, for a worker without a set.
    std::vector<PatternItemList<CharT>> CopyPatterns() const { return m_patterns.front(); }

    // Merges what is still queued, once no worker adds any more: nothing is left behind, however
    // the last workers met.
    void MergeQueued();
    // Ends the mapping ahead of the lists, before they are handed on; under the lock.
    void StopPrefault() VUNA_REQUIRES(m_lock) {
        for (PagePrefault& p : m_prefault) p.Stop();
    }

    // The lists hold the request's maximum of matches: later chunks are neither searched nor
    // stored. Readable without the lock.
    bool IsFull() const { return m_full.load(); }

    const FindParameters& Request() const { return m_request; }
    const SearchSetup<CharT>& Setup() const { return m_setup; }
    TracedCriticalSection& Lock() VUNA_RETURN_CAPABILITY(m_lock) { return m_lock; }

    std::int64_t wrappedLineBase = 0;
    std::int64_t firstLineBase = 0;
    std::int64_t totalMatches = 0;
    std::int64_t cutLines = 0;
    std::int64_t bytesProcessed = 0;  // of the chunks merged so far
    std::int64_t dataBytes = 0;       // what the run searches in all: the lists' room is guessed from it
    std::vector<std::int64_t> expressionCounts;
    std::int64_t sectionStart = 0;
    std::vector<FindMatch> wrappedMatches;
    std::vector<FindMatch> firstMatches;
    std::int64_t skipCount = 0;
    std::int64_t skipCounter = 0;
    std::int64_t nextChunk = 0;
    std::int64_t wrappedChunks = 0;
    std::int64_t firstChunks = 0;
    bool interrupted = false;  // a cut-short chunk was merged: later chunks are left out

private:
    // Appends one result in its turn; under the lock.
    void AppendResult(TextSearchResult& result) VUNA_REQUIRES(m_lock);
    // Appends the queued results that are next in chunk order; the caller holds m_merging.
    void AppendQueued() VUNA_REQUIRES(m_merging);
    // The next result in chunk order, taken out of the queue; null until it has arrived.
    std::shared_ptr<TextSearchResult> TakeNext();

    const FindParameters& m_request;
    const SearchSetup<CharT>& m_setup;
    std::vector<std::vector<PatternItemList<CharT>>> m_patterns;  // at least one set
    // A worker only queues its result: whichever holds m_merging appends the queue in chunk
    // order, while the others go on searching.
    TracedCriticalSection m_queueLock;
    std::map<std::int64_t, std::shared_ptr<TextSearchResult>> m_pending VUNA_GUARDED_BY(m_queueLock);
    std::int64_t m_nextQueued VUNA_GUARDED_BY(m_queueLock) = 0;  // the chunk the lists take next
    TracedCriticalSection m_merging;
    TracedCriticalSection m_lock;
    // The pages of the room each list grew into (wrapped, first); under the lock.
    PagePrefault m_prefault[2] VUNA_GUARDED_BY(m_lock);
    std::atomic<bool> m_full{false};  // set under the lock, once
};

extern template class SearchContext<char>;
extern template class SearchContext<char16_t>;

}  // namespace vuna
