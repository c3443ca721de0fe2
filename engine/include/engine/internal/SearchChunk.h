#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Chunk.h"
#include "engine/PatternItemList.h"
#include "engine/internal/SearchTerm.h"
#include "engine/internal/TextSearchResult.h"

namespace vuna {

// Searches one chunk of whole lines for every term. Finding records at most one match per line
// and term (the line that holds the match start, its column and value); counting only counts,
// every occurrence. With several terms the records are sorted by position, then by term.
// patterns: the calling worker's compiled simple patterns, one per term. Stops early when
// cancel is raised; a regular expression that runs away ends its own term only.
template <class CharT>
std::shared_ptr<TextSearchResult> SearchChunk(const Chunk<CharT>& chunk, const SearchSetup<CharT>& setup,
                                              std::vector<PatternItemList<CharT>>& patterns,
                                              const std::atomic<std::uint8_t>* cancel);

extern template std::shared_ptr<TextSearchResult> SearchChunk<char>(const Chunk<char>&,
                                                                    const SearchSetup<char>&,
                                                                    std::vector<PatternItemList<char>>&,
                                                                    const std::atomic<std::uint8_t>*);
extern template std::shared_ptr<TextSearchResult> SearchChunk<char16_t>(
    const Chunk<char16_t>&, const SearchSetup<char16_t>&, std::vector<PatternItemList<char16_t>>&,
    const std::atomic<std::uint8_t>*);

}  // namespace vuna
