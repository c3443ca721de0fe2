#include "views/ExpandContentPlaceholders.h"

#include <cstdio>

#include "orvik/Calendar.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

std::u16string Digits(int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return Orvik::fromUtf8(buffer);
}

void ReplaceAll(std::u16string& text, std::u16string_view key, const std::u16string& value) {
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
                               std::u16string_view fileName, int64_t startLine, int64_t endLine,
                               const SYSTEMTIME& now) {
    constexpr std::u16string_view kContent = u"${Content}";
    const size_t at = format.find(kContent);
    if (at == std::u16string_view::npos) {
        return false;
    }
    const std::pair<std::u16string_view, std::u16string> values[] = {
        {u"${StartLine}", Digits(startLine, 1)},
        {u"${EndLine}", Digits(endLine, 1)},
        {u"${YYYY}", Digits(now.wYear, 4)},
        {u"${YY}", Digits(now.wYear % 100, 2)},
        {u"${MM}", Digits(now.wMonth, 2)},
        {u"${DD}", Digits(now.wDay, 2)},
        {u"${hh}", Digits(now.wHour, 2)},
        {u"${mm}", Digits(now.wMinute, 2)},
        {u"${ss}", Digits(now.wSecond, 2)},
        {u"${lll}", Digits(now.wMilliseconds, 3)},
        // Last, so that placeholder-like text in a path stays as it is.
        {u"${FileName}", std::u16string(fileName)},
    };
    parts.clear();
    for (std::u16string part :
         {std::u16string(format.substr(0, at)), std::u16string(format.substr(at + kContent.size()))}) {
        for (const auto& [key, value] : values) ReplaceAll(part, key, value);
        parts.push_back(std::move(part));
    }
    return true;
}

}  // namespace vuna
