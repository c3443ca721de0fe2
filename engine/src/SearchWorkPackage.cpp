/*
 * Searches one chunk on a worker thread and hands the result to the shared context, which merges
 * results in chunk order. The package holds its chunk from construction until Release, which run
 * calls last and the destructor repeats for a package that never got that far.
 */
#include "engine/internal/SearchWorkPackage.h"

#include "engine/ReadBlock.h"
#include "engine/internal/SearchChunk.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

template <class CharT>
SearchWorkPackage<CharT>::SearchWorkPackage(Chunk<CharT>* chunk, ProviderBlockRelease<CharT>& release,
                                            SearchContext<CharT>& context,
                                            const std::atomic<std::uint8_t>* cancel)
    : WorkPackage(true), m_chunk(chunk), m_release(release), m_context(context), m_cancel(cancel) {}

template <class CharT>
SearchWorkPackage<CharT>::~SearchWorkPackage() {
    Release();
}

template <class CharT>
void SearchWorkPackage<CharT>::Release() {
    // A second call finds null and does nothing, so the chunk goes back exactly once.
    if (m_chunk == nullptr) return;
    Chunk<CharT>* chunk = m_chunk;
    m_chunk = nullptr;
    m_release.ReleaseChunk(chunk);
}

template <class CharT>
void SearchWorkPackage<CharT>::run(std::int32_t worker) {
    std::vector<PatternItemList<CharT>>* patterns = m_context.PatternsFor(worker);
    std::vector<PatternItemList<CharT>> own;
    // Matching writes its positions into the pattern lists, so two threads must not share a set. A
    // worker number outside the prepared sets gets a private copy.
    if (patterns == nullptr) {
        own = m_context.CopyPatterns();
        patterns = &own;
    }
    std::shared_ptr<TextSearchResult> result;
    if (m_context.IsFull()) {
        // Lies after the chunk that filled the lists: nothing of it would be stored.
        result = std::make_shared<TextSearchResult>();
        // Even an empty result needs its sequence number: the context takes results strictly in
        // sequence, and a gap would hold up all later ones.
        result->chunk = m_chunk->sequence;
        result->wrapped = m_chunk->final != 0;
    } else {
        result = SearchChunk(*m_chunk, m_context.Setup(), *patterns, m_cancel);
    }
    auto& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) {
        const auto* owner = dynamic_cast<const ReadBlock<CharT>*>(m_chunk->owner);
        log.writeMessage(u"Processing %d (%lld -> %lld), found : %d (Owner = %d)",
                         static_cast<int>(m_chunk->sequence), static_cast<long long>(m_chunk->position),
                         static_cast<long long>(m_chunk->position +
                                                m_chunk->length * static_cast<std::int64_t>(sizeof(CharT))),
                         static_cast<int>(result->matches.size()),
                         owner != nullptr ? static_cast<int>(owner->RingIndex()) : -1);
    }
    // The byte count is read from the chunk, so the chunk may be released only after this call.
    m_context.AddResult(std::move(result), m_chunk->length * static_cast<std::int64_t>(sizeof(CharT)));
    Release();
}

template class SearchWorkPackage<char>;
template class SearchWorkPackage<char16_t>;

}  // namespace vuna
