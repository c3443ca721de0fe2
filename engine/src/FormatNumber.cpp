/*
 * Writes a number with at most the given count of decimals, dropping trailing zeros.
 */
#include "engine/FormatNumber.h"

#include "orvik/Format.h"

namespace vuna {

std::u16string FormatNumber(double value, int precision) {
    std::u16string text = Orvik::format(u"%.*f", precision, value);
    if (precision > 0 && text.find(u'.') != std::u16string::npos) {
        const std::size_t last = text.find_last_not_of(u'0');
        text.erase(last + 1);
        if (!text.empty() && text.back() == u'.') text.pop_back();
    }
    // Rounding can cause this: -0.001 with two decimals is "-0.00", trimmed to "-0".
    if (text == u"-0") text.erase(0, 1);  // no sign on zero
    return text;
}

}  // namespace vuna
