/*
 * Splits a status text at its bars and joins what is left to show with two spaces.
 */
#include "StatusLineText.h"

namespace vuna::viewwindow {

std::u16string StatusLineText(std::u16string_view text) {
    std::u16string out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t bar = text.find(u'|', start);
        std::u16string_view element =
            text.substr(start, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - start);
        start = bar == std::u16string_view::npos ? text.size() + 1 : bar + 1;
        if (element.starts_with(u"I:") || element.starts_with(u"C:")) continue;
        if (element.starts_with(u"P:")) {
            // Searching from index 2 skips the colon of "P:". "P:40:Loading" becomes "Loading",
            // while "P:40" has no second colon, becomes empty and is dropped below.
            const size_t colon = element.find(u':', 2);
            element = colon == std::u16string_view::npos ? std::u16string_view() : element.substr(colon + 1);
        }
        if (element.empty()) continue;
        if (!out.empty()) out += u"  ";
        out += element;
    }
    return out;
}

}  // namespace vuna::viewwindow
