/*
 * Builds the pieces of a numbered menu entry: a shortened text, doubled ampersands and a number
 * with its access key. Shorten before doubling, or a cut could split a doubled ampersand.
 */
#include "app/frame/MenuLabels.h"

#include "app/frame/FrameTexts.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr size_t kWholeLength = 100;
constexpr size_t kKeptPart = 50;

}  // namespace

std::u16string ShortenMenuText(std::u16string_view entry) {
    if (entry.size() <= kWholeLength) return std::u16string(entry);
    // A cut never falls inside a surrogate pair: the half character goes with its part.
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    // Of 120 units, 0 to 49 and 70 to 119 stay, 105 with the dots.
    size_t head = kKeptPart;
    if (high(entry[head - 1]) && low(entry[head])) --head;
    size_t tail = entry.size() - kKeptPart;
    if (low(entry[tail]) && high(entry[tail - 1])) ++tail;
    std::u16string text(entry.substr(0, head));
    text += u" ... ";
    text += entry.substr(tail);
    return text;
}

std::u16string MenuAccelLabel(size_t index) {
    // Index 0 gives "&1", 9 gives "1&0" and 10 a plain "11" without a key.
    if (index == 9) return u"1&0";
    const std::u16string number = FormatInt(int64_t(index) + 1);
    return index < 9 ? u"&" + number : number;
}

std::u16string MenuItemText(std::u16string_view name) {
    std::u16string text;
    for (const char16_t c : name) {
        if (c == u'&') text.push_back(u'&');
        text.push_back(c);
    }
    return text;
}

}  // namespace vuna
