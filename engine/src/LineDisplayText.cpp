#include "engine/LineDisplayText.h"

#include <cstring>

#include "engine/CodePages.h"

namespace vuna {

void GetLineDisplayText(const LineRecord& line, std::u16string& text, int tabWidth) {
    text.clear();
    if (line.length == 0)
        return;
    const std::uint8_t* source = line.shiftedText != nullptr ? line.shiftedText : line.text;
    // Nothing to show must not leave the previous line's text behind.
    if (source == nullptr)
        return;
    if (line.wide) {
        if (line.length > kMaxDisplayUnits)
            return;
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
    if (tabWidth <= 0 || text.find(u'\t') == std::u16string::npos)
        return;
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

}  // namespace vuna
