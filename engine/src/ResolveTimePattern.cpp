/*
 * Reads a date out of a name with the help of a wildcard pattern holding placeholders such as
 * ${YYYY}. Convert turns the pattern into a regular expression, which ResolveTimePattern first
 * runs as a plain test and then once for each placeholder to read its digits. NextTimePlaceholder
 * stands apart from this and lists the placeholders of a string from left to right. Both ways draw
 * on the table kPlaceholders.
 */
#include "engine/ResolveTimePattern.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Regex.h"
#include "engine/WildcardToRegex.h"

namespace vuna {
namespace {

struct Placeholder {
    std::u16string_view text;  // without the dollar sign
    std::u16string_view expression;
    int kind;
};

// In the order in which they are replaced: the longer form of each field before the shorter.
constexpr std::array<Placeholder, 6> kPlaceholders = {{
    {u"{YYYY}", u"\\d\\d\\d\\d", eTimePlaceholder_Year4},
    {u"{YY}", u"\\d\\d", eTimePlaceholder_Year2},
    {u"{DD}", u"\\d\\d", eTimePlaceholder_Day2},
    {u"{MM}", u"\\d\\d", eTimePlaceholder_Month2},
    {u"{M}", u"\\d{1,2}", eTimePlaceholder_Month},
    {u"{D}", u"\\d{1,2}", eTimePlaceholder_Day},
}};

// Returns the table entry whose text follows a dollar sign at the very start of text, or null. A
// text cut short, such as "${YY", compares unequal and counts as ordinary characters.
const Placeholder* PlaceholderAt(std::u16string_view text) {
    if (text.empty() || text.front() != u'$') return nullptr;
    text.remove_prefix(1);
    for (const Placeholder& p : kPlaceholders)
        if (text.substr(0, p.text.size()) == p.text) return &p;
    return nullptr;
}

// The pattern as an expression in which the date placeholders, and only they, capture: "*" and
// "?" become groups that do not.
std::u16string Convert(std::u16string_view pattern, std::vector<int>& kinds, std::size_t capture) {
    std::u16string out;
    std::u16string literal;
    // Ordinary characters are gathered and escaped as a run; flushing before each special piece
    // keeps the output in pattern order.
    const auto flush = [&] {
        out += EscapeRegexText(literal);
        literal.clear();
    };
    for (std::size_t i = 0; i < pattern.size();) {
        if (const Placeholder* p = PlaceholderAt(pattern.substr(i))) {
            flush();
            // kinds.size() is the index of the placeholder at hand, so "a${YY}${MM}*" with capture
            // 1 gives "a(?:\d\d)(\d\d)(?:.*?)". An index of -1 is never reached, and nothing
            // captures.
            out += kinds.size() == capture ? u"(" : u"(?:";
            out += p->expression;
            out += u")";
            kinds.push_back(p->kind);
            // One more for the dollar sign, which the table's text leaves out.
            i += p->text.size() + 1;
            continue;
        }
        if (pattern[i] == u'*' || pattern[i] == u'?') {
            flush();
            out += pattern[i] == u'*' ? u"(?:.*?)" : u".";
        } else {
            literal.push_back(pattern[i]);
        }
        ++i;
    }
    flush();
    return out;
}

// Gives 0 for an empty text. The date groups hold at most four digits, so the value cannot
// overflow.
uint32_t LeadingNumber(std::u16string_view digits) {
    uint32_t value = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + uint32_t(c - u'0');
    }
    return value;
}

}  // namespace

// Returns the kind of the leftmost placeholder and moves cursor behind its brace: "x${MM}${DD}"
// yields the month and leaves "${DD}". Without a placeholder the cursor stays as it is.
int NextTimePlaceholder(std::u16string_view& cursor) {
    std::size_t first = std::u16string_view::npos;
    const Placeholder* found = nullptr;
    for (const Placeholder& p : kPlaceholders) {
        const std::size_t at = cursor.find(p.text);
        if (at < first) {
            first = at;
            found = &p;
        }
    }
    if (!found) return eTimePlaceholder_None;
    cursor.remove_prefix(cursor.find(u'}', first) + 1);
    return found->kind;
}

bool ResolveTimePattern(std::u16string_view pattern, std::u16string_view name, SYSTEMTIME& date) {
    // The matcher reports one group, so each date group is read by a conversion in which it alone
    // captures; all conversions match alike.
    std::vector<int> kinds;
    // This first conversion also fills kinds, which sets the number of rounds below. No anchors
    // are added, so the pattern may match anywhere in name.
    const Regex16 any(Convert(pattern, kinds, std::size_t(-1)), false);
    RegexMatch match;
    if (!any.IsValid() || any.Search(name, 0, match) != eRegex_Match) return false;
    uint32_t year = 0, month = 0, day = 0;
    bool hasYear = false, hasMonth = false, hasDay = false;
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        std::vector<int> unused;
        const Regex16 one(Convert(pattern, unused, n), false);
        if (one.Search(name, 0, match) != eRegex_Match || match.groupBegin == RegexMatch::kNone) return false;
        const uint32_t value =
            LeadingNumber(name.substr(match.groupBegin, match.groupEnd - match.groupBegin));
        // When a field occurs more than once, the last one wins. A two-digit year counts from
        // 2000, so 24 becomes 2024.
        switch (kinds[n]) {
            case eTimePlaceholder_Year4:
                year = value, hasYear = true;
                break;
            case eTimePlaceholder_Year2:
                year = value + 2000, hasYear = true;
                break;
            case eTimePlaceholder_Month2:
            case eTimePlaceholder_Month:
                month = value, hasMonth = true;
                break;
            default:
                day = value, hasDay = true;
                break;
        }
    }
    // A field the pattern lacks is still 0 here and passes. date is written only after this check,
    // and only in the fields that were found, so a failure leaves it untouched.
    if (month > 12 || day > 31) return false;
    if (hasYear) date.wYear = uint16_t(year);
    if (hasMonth) date.wMonth = uint16_t(month);
    if (hasDay) date.wDay = uint16_t(day);
    return true;
}

}  // namespace vuna
