/*
 * Expands ${...} placeholders in file names and prefixes, and recognises remote URLs. Date
 * placeholders take their values from a SYSTEMTIME and are replaced wherever they occur. The index
 * and name placeholders have a function of their own, which replaces just the first of each and
 * pads it to a width. Letter case is changed for ASCII letters only, independent of the locale.
 */
#include "config/FileNameTemplates.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"

namespace vuna {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::u16string Widen(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(char16_t(static_cast<unsigned char>(*text)));
    return out;
}

// The format must take one unsigned value; ten digits and the terminator fit the buffer.
std::u16string Number(const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Widen(buffer);
}

void ReplaceAll(std::u16string& text, std::u16string_view placeholder, const std::u16string& value) {
    for (size_t at = text.find(placeholder); at != std::u16string::npos; at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), value);
        // Steps past the inserted value, so a value that held the placeholder could not loop
        // forever.
        at += value.size();
    }
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// A leading number like _wtoi reads it: blanks, a sign, digits; saturated, then clamped.
int32_t ReadWidth(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    // Capping at each digit keeps value from overflowing however many digits follow; the result
    // lies between -kMaxPlaceholderWidth and kMaxPlaceholderWidth.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), kMaxPlaceholderWidth);
    return int32_t(negative ? -value : value);
}

// A negative width means left-aligned, as in printf. Text that already fills the width is returned
// whole, never cut. With width 4 and zero fill, "-5" becomes "-005".
std::u16string Pad(std::u16string text, int32_t width, bool left, char16_t fill) {
    if (width < 0) {
        left = true;
        width = -width;
    }
    width = std::min(width, kMaxPlaceholderWidth);
    if (int64_t(text.size()) >= width) return text;
    const size_t n = size_t(width) - text.size();
    // Left alignment pads with blanks even if zeros were asked for, since trailing zeros would
    // change the number.
    if (left) return text.append(n, u' ');
    // Zeros go after a sign, as printf puts them.
    const size_t at = fill == u'0' && !text.empty() && text[0] == u'-' ? 1 : 0;
    text.insert(at, n, fill);
    return text;
}

}  // namespace

std::u16string expandOutputFileName(const SYSTEMTIME& date, std::u16string_view text) {
    std::u16string out(text);
    if (out.find(u"${") == std::u16string::npos) return out;
    const unsigned month = date.wMonth;
    // A month outside 1 to 12 gives an empty name, which keeps the table index in range.
    const std::u16string name = month >= 1 && month <= 12 ? Widen(kMonths[month - 1]) : std::u16string();
    std::u16string lower = name, upper = name;
    for (char16_t& c : lower) c = Lower(c);
    for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    ReplaceAll(out, u"${Mmm}", name);
    ReplaceAll(out, u"${mmm}", lower);
    ReplaceAll(out, u"${MMM}", upper);
    ReplaceAll(out, u"${MM}", Number("%02u", month));
    ReplaceAll(out, u"${M}", Number("%u", month));
    ReplaceAll(out, u"${DD}", Number("%02u", date.wDay));
    ReplaceAll(out, u"${D}", Number("%u", date.wDay));
    ReplaceAll(out, u"${YYYY}", Number("%04u", date.wYear));
    // 2005 gives "05".
    ReplaceAll(out, u"${YY}", Number("%02u", unsigned(date.wYear) % 100));
    return out;
}

bool HasDatePlaceholder(std::u16string_view text) {
    if (text.find(u"${") == std::u16string_view::npos) return false;
    for (std::u16string_view p : {u"${MM}", u"${M}", u"${DD}", u"${D}", u"${YYYY}", u"${YY}"})
        if (text.find(p) != std::u16string_view::npos) return true;
    return false;
}

std::u16string ExpandPlaceholdersNow(std::u16string_view text) {
    return expandOutputFileName(Calendar::getLocalTime(), text);
}

// The file path keeps its placeholders and only the current path gets the result, so a later call
// can expand it for another date.
void ResolveRecentFilePath(CIRecentFileSetting setting) {
    if (!setting.get()) return;
    const std::u16string path = setting.getFilePath();
    const std::u16string current = setting.getUsePatterns() ? ExpandPlaceholdersNow(path) : path;
    setting.setCurrentPath(current.c_str());
}

std::u16string ExpandIndexPlaceholders(std::u16string_view pattern, std::u16string_view fullPath,
                                       int32_t nameWidth, int64_t index) {
    std::u16string out(pattern);
    const bool zeros = out.find(u"Index:0") != std::u16string::npos;
    // With index 5, "${Index:03}" becomes "005": the width is read after the colon, and the 0
    // right behind it selects zero fill. Without a closing brace the text stays.
    if (const size_t at = out.find(u"${Index"); at != std::u16string::npos) {
        const size_t end = out.find(u'}', at);
        if (end != std::u16string::npos) {
            // 7 is the length of "${Index", so inner is ":03" in that example.
            const std::u16string_view inner = std::u16string_view(out).substr(at + 7, end - at - 7);
            const int32_t width = !inner.empty() && inner[0] == u':' ? ReadWidth(inner.substr(1)) : 0;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(index));
            out.replace(at, end - at + 1, Pad(Widen(buffer), width, false, zeros ? u'0' : u' '));
        }
    }
    // Comes after the index step, so that a file name containing "${Index" is not expanded itself.
    if (const size_t at = out.find(u"${Name"); at != std::u16string::npos) {
        const size_t end = out.find(u'}', at);
        if (end != std::u16string::npos) {
            const bool colon = at + 6 < out.size() && out[at + 6] == u':';
            // "${Name}" and "${Name:l}" align left; another letter after the colon aligns right.
            const bool left = !colon || (at + 7 < out.size() && Lower(out[at + 7]) == u'l');
            out.replace(at, end - at + 1, Pad(FileSystem::getFileName(fullPath), nameWidth, left, u' '));
        }
    }
    return out;
}

bool isRemoteUrl(std::u16string_view text) {
    // "ftps://" too: the remote access opens FTPS, and a local search for such a text finds
    // nothing, so an entry of that kind would silently open nothing.
    for (std::u16string_view prefix :
         {u"sftp://", u"scp://", u"ftp://", u"ftps://", u"http://", u"https://"}) {
        if (text.size() < prefix.size()) continue;
        bool same = true;
        for (size_t i = 0; i < prefix.size() && same; ++i) same = Lower(text[i]) == prefix[i];
        if (same) return true;
    }
    return false;
}

}  // namespace vuna
