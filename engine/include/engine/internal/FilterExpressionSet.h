#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/FilterEntry.h"
#include "engine/PatternItemList.h"
#include "engine/Regex.h"
#include "engine/RegexLineSearch.h"
#include "engine/TextSearcher.h"

namespace vuna {

// The compiled expressions of a filter list for one filtering thread at a time (simple patterns
// keep their match state in the list). Entries with an empty text are left out; an expression
// that did not compile stays in the list and matches nothing.
template <class CharT>
class FilterExpressionSet {
public:
    explicit FilterExpressionSet(const std::vector<FilterEntry>& entries);

    // The first line of [from, end) that any expression matches: its start, or null. text..end
    // is the whole NUL-terminated text; from lies at a line start. Each expression keeps the
    // position of its next match, so it is searched at most once per stretch between two of its
    // matches; Reset forgets them before a new text.
    // A regular expression matches within one line; a line its limits cut short does not match.
    const CharT* FindFirstMatchingLine(const CharT* text, const CharT* from, const CharT* end);
    void Reset();
    bool Empty() const { return m_matchers.empty(); }

    // Polled between the lines of long regex searches; null: never cancelled.
    void SetCancel(const std::atomic<std::uint8_t>* cancel) { m_cancel = cancel; }
    // The cancel flag ended a search since the last Reset: its answers are incomplete.
    bool Canceled() const;
    // Lines cut short since the last call, and starts counting again; ends the searches of the
    // current text.
    std::int64_t TakeCutLines();

private:
    struct Matcher {
        std::int32_t mode = 0;
        std::unique_ptr<TextSearcher<CharT>> text;
        Regex<CharT> regex;
        PatternItemList<CharT> simple;
        std::optional<RegexLineSearch<CharT>> search;  // over the current text
        const CharT* searchText = nullptr;
        const CharT* next = nullptr;  // next match at or after the last search start
        bool searched = false;
        bool exhausted = false;
    };
    const CharT* NextMatch(Matcher& m, const CharT* text, const CharT* from, const CharT* end);

    // Ends the matchers' searches, keeping their counts.
    void DropSearches();

    std::vector<Matcher> m_matchers;
    const std::atomic<std::uint8_t>* m_cancel = nullptr;
    std::int64_t m_cutLines = 0;  // of searches already dropped
    bool m_canceled = false;
};

// Sets of one filter list, lent to the threads of a pass: a thread takes one for a job and gives
// it back, so no two threads ever match with the same set.
template <class CharT>
class FilterExpressionSets {
public:
    FilterExpressionSets(const std::vector<FilterEntry>& entries, std::size_t count);
    std::unique_ptr<FilterExpressionSet<CharT>> Take();
    void Give(std::unique_ptr<FilterExpressionSet<CharT>> set);
    // The cancel flag of every set taken from now on.
    void SetCancel(const std::atomic<std::uint8_t>* cancel) { m_cancel = cancel; }

private:
    const std::vector<FilterEntry>& m_entries;
    const std::atomic<std::uint8_t>* m_cancel = nullptr;
    std::mutex m_lock;
    std::vector<std::unique_ptr<FilterExpressionSet<CharT>>> m_free;
};

extern template class FilterExpressionSet<char>;
extern template class FilterExpressionSet<char16_t>;
extern template class FilterExpressionSets<char>;
extern template class FilterExpressionSets<char16_t>;

}  // namespace vuna
