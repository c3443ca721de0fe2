#include "orvik/TextConvert.h"

namespace Orvik {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void putUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void putUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Length of the valid UTF-8 sequence at s[i] (its code point in c), or 0 when it is malformed.
std::size_t decodeUtf8(const unsigned char* s, std::size_t n, std::size_t i, char32_t& c) {
    const unsigned char b = s[i];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > n) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

// The half of a surrogate pair encoded on its own at s[i] (ED A0..BF xx), or 0.
char16_t surrogateHalf(const unsigned char* s, std::size_t n, std::size_t i) {
    if (i + 3 > n || s[i] != 0xED || s[i + 1] < 0xA0 || s[i + 1] > 0xBF || (s[i + 2] & 0xC0) != 0x80)
        return 0;
    return static_cast<char16_t>(0xD000 | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
}

void decodeInto(std::u16string& out, std::string_view text, bool splitPairs) {
    out.reserve(out.size() + text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            out.push_back(s[i++]);
            continue;
        }
        char32_t c = 0;
        const std::size_t len = decodeUtf8(s, n, i, c);
        if (len == 0) {
            if (splitPairs) {
                const char16_t high = surrogateHalf(s, n, i);
                const char16_t low = high >= 0xD800 && high <= 0xDBFF ? surrogateHalf(s, n, i + 3) : 0;
                if (low >= 0xDC00) {
                    out.push_back(high);
                    out.push_back(low);
                    i += 6;
                    continue;
                }
            }
            // Replace the lead byte and resynchronise on the next byte.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        putUtf16(out, c);
        i += len;
    }
}

}  // namespace

void appendUtf8(std::string& out, std::u16string_view text) {
    out.reserve(out.size() + text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            putUtf8(out, c);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            putUtf8(out, kReplacement);  // lone surrogate
        } else {
            putUtf8(out, u);
        }
    }
}

void appendCodePointUtf8(std::string& out, char32_t c) { putUtf8(out, c > 0x10FFFF ? kReplacement : c); }

void appendCodePoint(std::u16string& out, char32_t c) { putUtf16(out, c > 0x10FFFF ? kReplacement : c); }

bool isValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = decodeUtf8(s, text.size(), i, c);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

void appendUtf16(std::u16string& out, std::string_view text) { decodeInto(out, text, false); }

std::string toUtf8(std::u16string_view text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    decodeInto(out, text, false);
    return out;
}

std::u16string fromSavedUtf8(std::string_view text) {
    std::u16string out;
    decodeInto(out, text, true);
    return out;
}

}  // namespace Orvik
