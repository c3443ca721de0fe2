/*
 * Finds the first line that at least one of several filter expressions matches, in narrow or wide
 * text. The constructor turns the entries into matchers, and FindFirstMatchingLine takes the
 * earliest hit that NextMatch reports for them. Each matcher remembers its last hit, which is
 * valid only while one text is read forward, so Reset must come before a new text. TakeCutLines
 * ends the work on a text and drops the regex searches bound to it. FilterExpressionSets lends out
 * whole sets, because a set changes while it searches and must not be shared between threads.
 */
#include "engine/internal/FilterExpressionSet.h"

#include <string_view>

#include "engine/internal/SimplePatternMatcher.h"
#include "engine/ValueExtractionPattern.h"

namespace vuna {

namespace {

template <class CharT>
const std::basic_string<CharT>& textOf(const ValueExtractionPattern& p);
template <>
const std::string& textOf<char>(const ValueExtractionPattern& p) {
    return p.GetUtf8Text();
}
template <>
const std::u16string& textOf<char16_t>(const ValueExtractionPattern& p) {
    return p.GetText();
}

template <class CharT>
const Regex<CharT>& regexOf(const ValueExtractionPattern& p);
template <>
const Regex8& regexOf<char>(const ValueExtractionPattern& p) {
    return p.GetRegex8();
}
template <>
const Regex16& regexOf<char16_t>(const ValueExtractionPattern& p) {
    return p.GetRegex16();
}

template <class CharT>
const PatternItemList<CharT>& simpleOf(const ValueExtractionPattern& p);
template <>
const PatternItemList8& simpleOf<char>(const ValueExtractionPattern& p) {
    return p.GetSimple8();
}
template <>
const PatternItemList16& simpleOf<char16_t>(const ValueExtractionPattern& p) {
    return p.GetSimple16();
}

// The start of the line after the one that holds at (end when it is the last).
template <class CharT>
const CharT* nextLine(const CharT* at, const CharT* end) {
    at = TextSearcher<CharT>::LineEnd(at, end);
    return at < end ? at + 1 : end;
}

}  // namespace

template <class CharT>
FilterExpressionSet<CharT>::FilterExpressionSet(const std::vector<FilterEntry>& entries) {
    for (const FilterEntry& entry : entries) {
        const ValueExtractionPattern& p = entry.expression;
        // The wide text decides, for both widths: an entry without text filters nothing.
        if (p.GetText().empty()) continue;
        Matcher m;
        m.mode = p.GetMode();
        switch (m.mode) {
            case eMatchMode_Regex:
            case eMatchMode_WildCards:
                m.regex = regexOf<CharT>(p);
                break;
            case eMatchMode_SimplePatterns:
                m.simple = simpleOf<CharT>(p);
                break;
            default:
                // Every other mode is searched as plain text; storing that mode makes NextMatch
                // take the matching case.
                m.mode = eMatchMode_Text;
                m.text = std::make_unique<TextSearcher<CharT>>(
                    textOf<CharT>(p), p.GetMatchCase(), sizeof(CharT) == 1 ? p.GetCodePage() : nullptr);
                break;
        }
        m_matchers.push_back(std::move(m));
    }
}

// Saves the cut line count and the cancel state of each search before destroying it, as both would
// be lost with it.
template <class CharT>
void FilterExpressionSet<CharT>::DropSearches() {
    for (Matcher& m : m_matchers) {
        if (!m.search) continue;
        m_cutLines += m.search->CutLines();
        m_canceled = m_canceled || m.search->Canceled();
        m.search.reset();
        m.searchText = nullptr;
    }
}

template <class CharT>
void FilterExpressionSet<CharT>::Reset() {
    // Must come before m_canceled is cleared, since it may set it. The cut line count survives
    // until TakeCutLines.
    DropSearches();
    m_canceled = false;
    for (Matcher& m : m_matchers) {
        m.next = nullptr;
        m.searched = false;
        m.exhausted = false;
    }
}

// Asks the live searches as well, since their state reaches m_canceled only when they are dropped
// or replaced.
template <class CharT>
bool FilterExpressionSet<CharT>::Canceled() const {
    if (m_canceled) return true;
    for (const Matcher& m : m_matchers)
        if (m.search && m.search->Canceled()) return true;
    return false;
}

template <class CharT>
std::int64_t FilterExpressionSet<CharT>::TakeCutLines() {
    // The searches belong to the text just filtered; the next one starts them afresh.
    DropSearches();
    // Handing out the total and clearing it keeps a line from being counted for two texts.
    const std::int64_t total = m_cutLines;
    m_cutLines = 0;
    return total;
}

// Within one text, from may only move forward. A hit at 500 also answers a call from 120 without a
// search; a call from 501 searches again. Once nothing is found, no later call searches.
template <class CharT>
const CharT* FilterExpressionSet<CharT>::NextMatch(Matcher& m, const CharT* text, const CharT* from,
                                                   const CharT* end) {
    if (m.exhausted) return nullptr;
    if (m.searched && m.next >= from) return m.next;
    const CharT* hit = nullptr;
    switch (m.mode) {
        case eMatchMode_Text:
            hit = m.text->Find(from, end);
            break;
        case eMatchMode_Regex:
        case eMatchMode_WildCards: {
            // An invalid expression matches nothing and counts as exhausted from here on.
            if (!m.regex.IsValid()) break;
            // The address alone does not identify a text, since a reused buffer can hold a new one
            // at the same place; that case depends on Reset having dropped the search.
            if (!m.search || m.searchText != text) {
                if (m.search) {
                    m_cutLines += m.search->CutLines();
                    m_canceled = m_canceled || m.search->Canceled();
                }
                m.search.emplace(m.regex, text, end, m_cancel);
                m.searchText = text;
            }
            RegexMatch match;
            // Offsets of a match count from the start of the text, not from from.
            if (m.search->Next(from, match)) hit = text + match.begin;
            break;
        }
        case eMatchMode_SimplePatterns:
            if (m.simple.empty()) break;
            if (m.simple.anchor != nullptr) {
                // The hit may lie in the middle of a line; FindFirstMatchingLine moves it back to
                // the line start.
                if (FindSimplePattern(m.simple, from, end)) hit = m.simple.anchor->matchBegin;
            } else {
                // Without an anchor, the pattern is tried at each line start, so from must itself
                // be one.
                for (const CharT* line = from; line < end; line = nextLine(line, end)) {
                    if (m.simple.Match(line, end)) {
                        hit = line;
                        break;
                    }
                }
            }
            break;
        default:
            break;
    }
    m.searched = true;
    m.next = hit;
    // A stopped regex search without a hit ends here too; Canceled tells it apart from a real
    // miss.
    m.exhausted = hit == nullptr;
    return hit;
}

template <class CharT>
const CharT* FilterExpressionSet<CharT>::FindFirstMatchingLine(const CharT* text, const CharT* from,
                                                               const CharT* end) {
    const CharT* best = nullptr;
    // All matchers are asked, because a later one may hit earlier: hits at 300 and 120 give the
    // line holding 120.
    for (Matcher& m : m_matchers) {
        const CharT* hit = NextMatch(m, text, from, end);
        if (hit != nullptr && (best == nullptr || hit < best)) best = hit;
    }
    return best == nullptr ? nullptr : TextSearcher<CharT>::LineStart(from, best);
}

template <class CharT>
FilterExpressionSets<CharT>::FilterExpressionSets(const std::vector<FilterEntry>& entries, std::size_t count)
    : m_entries(entries) {
    for (std::size_t i = 0; i < count; ++i)
        m_free.push_back(std::make_unique<FilterExpressionSet<CharT>>(entries));
}

// The cancel flag is set on each loan, as it may be assigned after the sets were built. With none
// free, a new set is built outside the lock, so other threads need not wait for it.
template <class CharT>
std::unique_ptr<FilterExpressionSet<CharT>> FilterExpressionSets<CharT>::Take() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_free.empty()) {
            auto set = std::move(m_free.back());
            m_free.pop_back();
            set->SetCancel(m_cancel);
            return set;
        }
    }
    auto set = std::make_unique<FilterExpressionSet<CharT>>(m_entries);
    set->SetCancel(m_cancel);
    return set;
}

// Sets built on demand are kept as well, so the free list can outgrow its initial count.
template <class CharT>
void FilterExpressionSets<CharT>::Give(std::unique_ptr<FilterExpressionSet<CharT>> set) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_free.push_back(std::move(set));
}

template class FilterExpressionSet<char>;
template class FilterExpressionSet<char16_t>;
template class FilterExpressionSets<char>;
template class FilterExpressionSets<char16_t>;

}  // namespace vuna
