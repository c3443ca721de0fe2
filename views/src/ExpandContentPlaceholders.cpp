/*
 * Splits a snippet format at its ${Content} mark into the text before and the text after, and
 * fills in the time, line and file placeholders in both. On failure the caller's parts stay
 * untouched; on success there are exactly two. The time is passed in by the caller, and
 * SnippetLocalTime() supplies it from a replaceable clock, or from the system when none is set.
 */
#include "views/ExpandContentPlaceholders.h"

#include <cstdio>
#include <utility>

#include "orvik/Calendar.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// The width is a minimum filled with zeros: 7 with width 2 gives "07", while 123 stays "123".
std::u16string Digits(int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return Orvik::fromUtf8(buffer);
}

void ReplaceAll(std::u16string& text, std::u16string_view key, const std::u16string& value) {
    // The search goes on behind the inserted value, so a value containing its own key cannot cause
    // an endless loop.
    for (size_t at = text.find(key); at != std::u16string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
}

// User-interface thread only, as the global snippets are.
SnippetClock g_snippetClock = nullptr;

}  // namespace

void SetSnippetClock(SnippetClock clock) { g_snippetClock = clock; }

SYSTEMTIME SnippetLocalTime() { return g_snippetClock ? g_snippetClock() : Calendar::getLocalTime(); }

bool ExpandContentPlaceholders(std::vector<std::u16string>& parts, std::u16string_view format,
                               std::u16string_view fileName, const std::vector<LineRange>& ranges,
                               int64_t line, const SYSTEMTIME& now) {
    constexpr std::u16string_view kContent = u"${Content}";
    if (format.find(kContent) == std::u16string_view::npos) {
        return false;
    }
    // The texts before, between and after the content marks; the last one only when not empty.
    std::vector<std::u16string> segments;
    size_t from = 0;
    for (size_t at = format.find(kContent); at != std::u16string_view::npos;
         at = format.find(kContent, from)) {
        segments.emplace_back(format.substr(from, at - from));
        from = at + kContent.size();
    }
    if (from < format.size()) {
        segments.emplace_back(format.substr(from));
    }
    // Three texts, as from "a${Content}b${Content}c", do not fit a pair of before and after.
    if (segments.size() > 2) {
        return false;
    }
    // The format ended with the mark, so the text after it is empty but still has to be there.
    if (segments.size() == 1) {
        segments.emplace_back();
    }
    // Takes the first range's start and the last one's end, so the ranges must be in order: 5 to 7
    // and 10 to 12 give 5 and 12. Without ranges both are the given line.
    const int64_t startLine = ranges.empty() ? line : ranges.front().start.line;
    const int64_t endLine = ranges.empty() ? line : ranges.back().end.line;
    static constexpr const char16_t* kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                  u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    // A month outside 1 to 12 gives an empty text instead of a read beyond the table.
    const std::u16string month = now.wMonth >= 1 && now.wMonth <= 12 ? kMonths[now.wMonth - 1] : u"";
    // Each key includes its closing brace, so ${M} does not match inside ${MM}. Case matters:
    // ${MM} is the month and ${mm} the minute.
    const std::pair<std::u16string_view, std::u16string> values[] = {
        {u"${YYYY}", Digits(now.wYear, 4)},
        {u"${YY}", Digits(now.wYear % 100, 2)},
        {u"${MMM}", month},
        {u"${MM}", Digits(now.wMonth, 2)},
        {u"${M}", Digits(now.wMonth, 1)},
        {u"${DD}", Digits(now.wDay, 2)},
        {u"${D}", Digits(now.wDay, 1)},
        {u"${hh}", Digits(now.wHour, 2)},
        {u"${h}", Digits(now.wHour, 1)},
        {u"${ss}", Digits(now.wSecond, 2)},
        {u"${s}", Digits(now.wSecond, 1)},
        {u"${mm}", Digits(now.wMinute, 2)},
        {u"${m}", Digits(now.wMinute, 1)},
        {u"${n}", u"\r\n"},
        {u"${lll}", Digits(now.wMilliseconds, 3)},
        {u"${StartLine}", Digits(startLine, 1)},
        {u"${EndLine}", Digits(endLine, 1)},
        // Last, so that placeholder-like text in a path stays as it is.
        {u"${FileName}", std::u16string(fileName)},
    };
    for (std::u16string& part : segments) {
        for (const auto& [key, value] : values) ReplaceAll(part, key, value);
    }
    parts = std::move(segments);
    return true;
}

}  // namespace vuna
