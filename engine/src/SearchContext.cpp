#include "engine/internal/SearchContext.h"

#include <algorithm>

#include "engine/internal/MultiExpression.h"
#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

}  // namespace

template <class CharT>
SearchContext<CharT>::SearchContext(const FindParameters& request, const SearchSetup<CharT>& setup,
                                    std::int64_t lineBase, std::int64_t start, std::size_t workers)
    : firstLineBase(lineBase),
      expressionCounts(request.expressions.size(), 0),
      sectionStart(start),
      skipCount(request.valueType == eFindValue_Text ? 0 : request.skipCount),
      m_request(request),
      m_setup(setup) {
    std::vector<PatternItemList<CharT>> set(setup.terms.size());
    for (std::size_t i = 0; i < setup.terms.size(); ++i) {
        if (setup.terms[i].type != eFindExpression_SimplePattern) continue;
        std::string error;
        set[i].compile(setup.terms[i].text, error, setup.terms[i].matchCase);
    }
    m_patterns.assign(std::max<std::size_t>(workers, 1), set);
}

template <class CharT>
std::vector<PatternItemList<CharT>>* SearchContext<CharT>::PatternsFor(std::int32_t worker) {
    if (worker < 0 || static_cast<std::size_t>(worker) >= m_patterns.size()) return nullptr;
    return &m_patterns[static_cast<std::size_t>(worker)];
}

template <class CharT>
void SearchContext<CharT>::AddResult(std::shared_ptr<TextSearchResult> result, std::int64_t bytes) {
    // Only the chunk's own records are touched, so this needs no lock.
    if (m_request.expressions.size() > 1) EvaluateMultiExpression(m_request, result->matches, true);
    result->bytes = bytes;
    {
        TracedLock hold(m_queueLock);
        m_pending.emplace(result->chunk, std::move(result));
    }
    // One that finds another merging leaves its result to it. One that merged looks again after
    // letting go: a result queued just before then would wait for a later one otherwise.
    for (;;) {
        if (!m_merging.TryLock()) return;
        AppendQueued();
        m_merging.Unlock();
        TracedLock hold(m_queueLock);
        if (m_pending.empty() || m_pending.begin()->first != m_nextQueued) return;
    }
}

template <class CharT>
void SearchContext<CharT>::MergeQueued() {
    TracedLock merging(m_merging);
    AppendQueued();
}

template <class CharT>
void SearchContext<CharT>::AppendQueued() {
    while (std::shared_ptr<TextSearchResult> next = TakeNext()) {
        TracedLock hold(m_lock);
        bytesProcessed += next->bytes;
        AppendResult(*next);
    }
}

template <class CharT>
std::shared_ptr<TextSearchResult> SearchContext<CharT>::TakeNext() {
    TracedLock hold(m_queueLock);
    if (m_pending.empty() || m_pending.begin()->first != m_nextQueued) return nullptr;
    std::shared_ptr<TextSearchResult> next = std::move(m_pending.begin()->second);
    m_pending.erase(m_pending.begin());
    ++m_nextQueued;
    return next;
}

template <class CharT>
void SearchContext<CharT>::AppendResult(TextSearchResult& result) {
    // After a chunk whose search was cut short nothing more is taken, so that the lists never
    // skip matches: they hold the matches of the file up to some point, in order.
    if (interrupted || m_full.load()) {
        ++nextChunk;
        return;
    }
    interrupted = result.interrupted;
    std::vector<FindMatch>& matches = result.matches;
    if (skipCount > 0) {
        std::size_t kept = 0;
        for (const FindMatch& m : matches) {
            if (++skipCounter <= skipCount) continue;
            matches[kept++] = m;
            skipCounter = 0;
        }
        matches.resize(kept);
    }
    if (!m_request.countOnly) {
        // The first matches in search order fill the lists; none is stored beyond the maximum.
        const std::int64_t stored = static_cast<std::int64_t>(wrappedMatches.size() + firstMatches.size());
        const std::int64_t room = std::max<std::int64_t>(m_request.maxMatches - stored, 0);
        if (static_cast<std::int64_t>(matches.size()) >= room) {
            matches.resize(static_cast<std::size_t>(room));
            m_full.store(true);
        }
    }
    totalMatches += result.matchCount;
    cutLines += result.cutLines;
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"Adding %d matches from block %d (total = %lld - wrap = %s)", static_cast<int>(matches.size()),
            static_cast<int>(result.chunk), static_cast<long long>(totalMatches),
            result.wrapped ? u"yes" : u"no");
    std::int64_t& lineBase = result.wrapped ? wrappedLineBase : firstLineBase;
    ++(result.wrapped ? wrappedChunks : firstChunks);
    for (FindMatch& m : matches) {
        m.line += lineBase;
        m.position -= sectionStart;
    }
    std::vector<FindMatch>& list = result.wrapped ? wrappedMatches : firstMatches;
    if (list.size() + matches.size() > list.capacity()) {
        // Room for what the rest of the data would add at the density seen so far, so that a list
        // of millions is moved rarely; never more than the request may store.
        const double stored =
            static_cast<double>(wrappedMatches.size() + firstMatches.size() + matches.size());
        const double share = bytesProcessed > 0 ? static_cast<double>(std::max(dataBytes, bytesProcessed)) /
                                                      static_cast<double>(bytesProcessed)
                                                : 1.0;
        const double expected = std::min(
            stored * share * 1.125, static_cast<double>(std::max<std::int64_t>(m_request.maxMatches, 0)));
        PagePrefault& prefault = m_prefault[result.wrapped ? 0 : 1];
        prefault.Stop();  // before the old room is given back
        list.reserve(std::max({list.size() + matches.size(), list.capacity() * 2,
                               static_cast<std::size_t>(std::max(expected, 0.0))}));
        prefault.Start(list.data() + list.size(), (list.capacity() - list.size()) * sizeof(FindMatch));
    }
    list.insert(list.end(), matches.begin(), matches.end());
    m_prefault[result.wrapped ? 0 : 1].Advance(list.data() + list.size());
    for (std::size_t i = 0; i < result.expressionCounts.size() && i < expressionCounts.size(); ++i)
        expressionCounts[i] += result.expressionCounts[i];
    lineBase += result.lines;
    ++nextChunk;
}

template class SearchContext<char>;
template class SearchContext<char16_t>;

}  // namespace vuna
