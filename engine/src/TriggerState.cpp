/*
 * Searches blocks of a growing text for trigger rules and keeps the newest hit until it is
 * fetched. Set compiles the rules, AnalyzeBlock takes the blocks as they arrive, and Take hands
 * out the hit. m_searchPosition is the byte position up to which the text is done, so a block that
 * comes again after growing is searched from there on. An unfinished line at the end of a full
 * block is kept in m_pendingText and joined with the start of the next block. m_lock guards this
 * state.
 */
#include "engine/internal/TriggerState.h"

#include <algorithm>
#include <cstring>

#include "engine/RegexLineSearch.h"
#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

// Wildcards count as expressions here, since FindLastTrigger searches them through the Regex of
// the pattern too.
bool IsRegexMode(std::int32_t mode) { return mode == eMatchMode_Regex || mode == eMatchMode_WildCards; }

// Walks backwards, so the cost is the length of the unfinished last line; returns null without a
// line feed.
template <class CharT>
const CharT* LastLineFeed(const CharT* begin, const CharT* end) {
    for (const CharT* p = end; p > begin; --p) {
        if (p[-1] == CharT('\n')) return p - 1;
    }
    return nullptr;
}

template <class CharT>
const Regex<CharT>& RegexOf(const ValueExtractionPattern& pattern) {
    if constexpr (sizeof(CharT) == 1) {
        return pattern.GetRegex8();
    } else {
        return pattern.GetRegex16();
    }
}

}  // namespace

// Replaces the rules and restarts the search at start, with a negative start taken as 0. Empty and
// invalid patterns are left out, but a rule keeps its index in the caller's list: of "" and "err",
// the one compiled rule has index 1.
void TriggerState::Set(const std::vector<TriggerPattern>& rules, std::int32_t mode, std::int64_t start,
                       const CodePageTable* table) {
    std::vector<Rule> compiled;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const TriggerPattern& p = rules[i];
        if (p.text.empty()) continue;
        // Simple patterns have no matcher over whole blocks: they are searched as their text.
        const std::int32_t matchMode = IsRegexMode(p.findType) ? p.findType : eMatchMode_Text;
        // The byte form must match the encoding of the searched text: the code page's bytes with a
        // table, UTF-8 without one.
        std::string bytes = table != nullptr ? p.encodedText : Orvik::toUtf8(p.text);
        Rule rule;
        rule.pattern =
            ValueExtractionPattern(p.text, bytes, matchMode, p.matchCase, p.flags, table == nullptr);
        if (!rule.pattern.IsValid()) {
            if (Orvik::DebugMessenger::getInstance().getLevel() > 0)
                Orvik::DebugMessenger::getInstance().writeMessage(u"Trigger expression \"%s\" dropped: %s",
                                                                  p.text,
                                                                  Orvik::fromUtf8(rule.pattern.GetError()));
            continue;
        }
        if (matchMode == eMatchMode_Text) {
            rule.text8 = std::make_unique<TextSearcher<char>>(bytes, p.matchCase, table);
            rule.text16 = std::make_unique<TextSearcher<char16_t>>(p.text, p.matchCase);
        }
        rule.flags = p.flags;
        rule.index = static_cast<std::int64_t>(i);
        compiled.push_back(std::move(rule));
    }
    // Compiling is finished before the lock is taken, so a running scan is held up just for the
    // swap.
    TracedLock hold(m_lock);
    m_rules = std::move(compiled);
    m_ruleCount = m_rules.size();
    m_mode = mode;
    m_matchCount = 0;
    m_searchPosition = std::max<std::int64_t>(start, 0);
    m_pendingText.clear();
    m_pendingPosition = -1;
}

std::int32_t TriggerState::GetMode() {
    TracedLock hold(m_lock);
    return m_mode;
}

std::int64_t TriggerState::GetMatchCount() {
    TracedLock hold(m_lock);
    return m_matchCount;
}

// Returns the last match of the rules between begin and end, with at and past counted in CharT
// units from begin and rule as an index into m_rules. The caller must hold m_lock, because the
// rules are read here.
template <class CharT>
TriggerState::Found TriggerState::FindLastTrigger(const CharT* begin, const CharT* end) {
    using Searcher = TextSearcher<CharT>;
    Found best;
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        const Rule& rule = m_rules[i];
        std::int64_t at = -1;
        std::int64_t past = -1;
        if (IsRegexMode(rule.pattern.GetMode())) {
            const Regex<CharT>& regex = RegexOf<CharT>(rule.pattern);
            if (!regex.IsValid()) continue;
            RegexLineSearch<CharT> search(regex, begin, end, nullptr);
            RegexMatch match;
            // The last line that holds a match first, a line at a time; then its last match.
            const CharT* from = begin;
            while (from <= end && search.Next(from, match)) {
                at = static_cast<std::int64_t>(match.begin);
                const CharT* lineEnd = Searcher::LineEnd(begin + match.begin, end);
                if (lineEnd >= end) break;
                from = lineEnd + 1;
            }
            if (at < 0) continue;
            // The first pass stopped at the first match of the last matching line. This pass steps
            // on one unit behind each match start, so overlapping matches count too: in "ab\nab
            // ab" the first pass ends at 3 and this one at 6.
            from = begin + at + 1;
            while (from <= end && search.Next(from, match)) {
                at = static_cast<std::int64_t>(match.begin);
                from = begin + at + 1;
            }
            // An expression may match no characters at all; one unit past its start still moves
            // the search forward, so the same match is not reported again.
            past = at + 1;
        } else {
            const Searcher* searcher = nullptr;
            if constexpr (sizeof(CharT) == 1) {
                searcher = rule.text8.get();
            } else {
                searcher = rule.text16.get();
            }
            if (searcher == nullptr) continue;
            const CharT* matchEnd = nullptr;
            const CharT* from = begin;
            const CharT* hit = nullptr;
            while (from < end && (hit = searcher->Find(from, end, &matchEnd)) != nullptr) {
                at = hit - begin;
                past = matchEnd - begin;
                const CharT* lineEnd = Searcher::LineEnd(hit, end);
                if (lineEnd >= end) break;
                from = lineEnd + 1;
            }
            if (at < 0) continue;
            from = begin + at + 1;
            while (from < end && (hit = searcher->Find(from, end, &matchEnd)) != nullptr) {
                at = hit - begin;
                past = matchEnd - begin;
                from = hit + 1;
            }
        }
        // The largest position wins; at equal positions the rule listed first.
        if (at > best.at) best = Found{at, past, static_cast<std::int64_t>(i)};
    }
    return best;
}

// Overwrites a hit that was not taken yet, so Take sees the newest. m_matchCount counts recorded
// hits, not the matches in the text, since a scan reports just the last one. The index into
// m_rules is translated to the index in the caller's list.
void TriggerState::RecordTriggerHit(std::int64_t position, std::int64_t rule) {
    const Rule& r = m_rules[static_cast<std::size_t>(rule)];
    m_pending = TriggerMatch{position, r.index, r.flags, false};
    ++m_matchCount;
    if (Orvik::DebugMessenger::getInstance().getLevel() > 2)
        Orvik::DebugMessenger::getInstance().writeMessage(u"Trigger match at %lld (rule %lld)",
                                                          static_cast<long long>(position),
                                                          static_cast<long long>(r.index));
}

// Returns true if this call recorded a hit. length and offset are in bytes, and data must be
// aligned for CharT. An incomplete unit at the end is ignored: 7 bytes of char16_t text give 3
// units.
template <class CharT>
bool TriggerState::ScanBlockForTriggers(const std::uint8_t* data, std::int64_t length, std::int64_t offset,
                                        std::int64_t blockSize, bool full) {
    constexpr std::int64_t unit = sizeof(CharT);
    const std::int64_t units = length / unit;
    const auto* text = reinterpret_cast<const CharT*>(data);
    const std::int64_t blockEnd = offset + units * unit;
    const std::int64_t matchesBefore = m_matchCount;

    // The line that the block before left unterminated, completed by this block's first line.
    if (!m_pendingText.empty()) {
        const std::int64_t pendingEnd = m_pendingPosition + static_cast<std::int64_t>(m_pendingText.size());
        // Joining makes sense just for the block that follows directly. A block further on drops
        // the pending text, and an earlier one leaves it alone.
        if (pendingEnd == offset) {
            const CharT* firstLf = std::find(text, text + units, CharT('\n'));
            const CharT* headEnd = firstLf;
            if (headEnd > text && headEnd[-1] == CharT('\r')) --headEnd;
            std::basic_string<CharT> joined(m_pendingText.size() / unit, CharT(0));
            // The pending text is stored as bytes for both character widths, so it is copied into
            // real CharT units before the search.
            std::memcpy(joined.data(), m_pendingText.data(), joined.size() * unit);
            joined.append(text, headEnd);
            const Found found = FindLastTrigger(joined.data(), joined.data() + joined.size());
            // A line whose end has not arrived yet is joined again when the block grows.
            const bool lineComplete = firstLf != text + units || full;
            if (found.at >= 0) {
                // With "xxER" pending at 1000 and "ROR" starting the block at 1004, a rule "ERROR"
                // matches at 2 in the joined line. The hit is at 1002 and the search goes on at
                // 1007, behind the part already used.
                RecordTriggerHit(m_pendingPosition + found.at * unit, found.rule);
                m_searchPosition = std::max(m_searchPosition, m_pendingPosition + found.past * unit);
            } else if (lineComplete) {
                m_searchPosition = std::max(m_searchPosition, offset);
            }
            if (found.at >= 0 || lineComplete) {
                m_pendingText.clear();
                m_pendingPosition = -1;
            }
        } else if (offset > pendingEnd) {
            m_pendingText.clear();
            m_pendingPosition = -1;
        }
    }

    // A block far past the search position waits until the blocks before it were searched.
    if (offset > m_searchPosition + blockSize) return m_matchCount != matchesBefore;
    m_searchPosition = std::max(m_searchPosition, offset);
    if (blockEnd <= m_searchPosition) return m_matchCount != matchesBefore;
    // Rounds up to a whole unit: position 1003 in a char16_t block at 1000 gives unit 2, which is
    // byte 1004.
    const std::int64_t from = (m_searchPosition - offset + unit - 1) / unit;
    const Found found = FindLastTrigger(text + from, text + units);
    if (found.at >= 0) {
        RecordTriggerHit(offset + (from + found.at) * unit, found.rule);
        m_searchPosition = offset + (from + found.past) * unit;
    }
    // Lines that ended without a match never match later: the search goes on after them.
    const CharT* lastLf = LastLineFeed(text + from, text + units);
    const std::int64_t tail = lastLf != nullptr ? offset + (lastLf + 1 - text) * unit : m_searchPosition;
    // A hit behind the last line feed makes tail smaller than the search position. Going back to
    // tail would then report the same hit again.
    if (tail >= m_searchPosition) {
        m_searchPosition = tail;
        // A block that can still grow needs no copy: it comes again with more data and is searched
        // from tail. For "ok\nER" at 0, a full block leaves "ER" pending at 3.
        if (full && tail < blockEnd) {
            m_pendingPosition = tail;
            m_pendingText.assign(reinterpret_cast<const char*>(data + (tail - offset)),
                                 static_cast<std::size_t>(blockEnd - tail));
        }
    }
    return m_matchCount != matchesBefore;
}

bool TriggerState::AnalyzeBlock(const std::uint8_t* data, std::int64_t length, std::int64_t offset,
                                std::int64_t blockSize, bool full, bool wide) {
    if (!HasRules() || data == nullptr || length <= 0 || offset < 0) return false;
    TracedLock hold(m_lock);
    // Set may have swapped the rules between HasRules and the lock.
    if (m_rules.empty()) return false;
    return wide ? ScanBlockForTriggers<char16_t>(data, length, offset, blockSize, full)
                : ScanBlockForTriggers<char>(data, length, offset, blockSize, full);
}

// Hands out a hit once and empties m_pending. The result is a default TriggerMatch if nothing is
// pending or the pending position is the one taken last.
TriggerMatch TriggerState::Take() {
    TracedLock hold(m_lock);
    if (m_pending.position == m_taken.position) return TriggerMatch{};
    const TriggerMatch result = m_pending;
    m_taken = m_pending;
    m_pending = TriggerMatch{};
    return result;
}

// Searches again from position 0 with the same rules; m_matchCount goes on. Clearing m_taken lets
// a hit at the same position be delivered again.
void TriggerState::Restart() {
    TracedLock hold(m_lock);
    m_searchPosition = 0;
    m_pendingText.clear();
    m_pendingPosition = -1;
    m_pending = TriggerMatch{};
    m_taken = TriggerMatch{};
}

template TriggerState::Found TriggerState::FindLastTrigger<char>(const char*, const char*);
template TriggerState::Found TriggerState::FindLastTrigger<char16_t>(const char16_t*, const char16_t*);

}  // namespace vuna
