#include "engine/LineDisplayText.h"

#include <cstring>

#include "engine/CodePages.h"

namespace vuna {

namespace {

void ExpandTabs(std::u16string& text, int tabWidth) {
    if (tabWidth <= 0 || text.find(u'\t') == std::u16string::npos) return;
    std::u16string expanded;
    expanded.reserve(text.size() + 16);
    for (char16_t c : text) {
        if (c != u'\t') {
            expanded.push_back(c);
            continue;
        }
        const std::size_t to =
            (expanded.size() / static_cast<std::size_t>(tabWidth) + 1) * static_cast<std::size_t>(tabWidth);
        expanded.append(to - expanded.size(), u' ');
    }
    text.swap(expanded);
}

// Keeps at most maxUnits units, dropping a high surrogate whose partner was cut off.
void CutAtCharacter(std::u16string& text, std::size_t maxUnits) {
    if (text.size() <= maxUnits) return;
    std::size_t n = maxUnits;
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text.resize(n);
}

// The first bytes of a UTF-8 or single-byte text, cut before a UTF-8 continuation byte.
std::size_t BytePrefix(const std::uint8_t* source, std::size_t length, std::size_t want) {
    if (want >= length) return length;
    std::size_t n = want;
    for (int k = 0; k < 3 && n > 0 && (source[n] & 0xC0) == 0x80; ++k) --n;
    return n;
}

}  // namespace

void GetLineDisplayText(const LineRecord& line, std::u16string& text, int tabWidth, std::size_t maxUnits) {
    text.clear();
    const std::uint8_t* source = line.shiftedText != nullptr ? line.shiftedText : line.text;
    if (line.length == 0 || source == nullptr || maxUnits == 0) return;
    if (line.wide) {
        // One unit more than fits, so that the cut below sees a pair that would be split.
        const std::size_t n = line.length <= maxUnits ? line.length : maxUnits + 1;
        text.resize(n);
        std::memcpy(text.data(), source, n * 2);
    } else if (line.decoder != nullptr) {
        // A byte gives at most one unit, so maxUnits bytes are enough unless characters of
        // several bytes made the text shorter; then at most four bytes per unit.
        std::size_t bytes = BytePrefix(source, line.length, maxUnits);
        text = decodeCodePage(*line.decoder, source, bytes);
        if (text.size() < maxUnits && bytes < line.length) {
            bytes = BytePrefix(source, line.length, maxUnits * 4);
            text = decodeCodePage(*line.decoder, source, bytes);
        }
    } else {
        GetLineDisplayText(line, text, 0);
    }
    ExpandTabs(text, tabWidth);
    CutAtCharacter(text, maxUnits);
}

void GetLineDisplayText(const LineRecord& line, std::u16string& text, int tabWidth) {
    text.clear();
    if (line.length == 0) return;
    const std::uint8_t* source = line.shiftedText != nullptr ? line.shiftedText : line.text;
    // Nothing to show must not leave the previous line's text behind.
    if (source == nullptr) return;
    if (line.wide) {
        if (line.length > kMaxDisplayUnits) return;
        text.resize(line.length);
        std::memcpy(text.data(), source, static_cast<std::size_t>(line.length) * 2);
    } else if (line.decoder != nullptr) {
        text = decodeCodePage(*line.decoder, source, line.length);
    } else {
        static const char digits[] = "0123456789ABCDEF";
        const std::uint32_t n = line.length < 32 ? line.length : 32;
        for (std::uint32_t i = 0; i < n; ++i) {
            text.push_back(static_cast<char16_t>(digits[source[i] >> 4]));
            text.push_back(static_cast<char16_t>(digits[source[i] & 15]));
        }
    }
    ExpandTabs(text, tabWidth);
}

}  // namespace vuna
