/*
 * Splits text of the form "(a)b(c)" into three parts: the inside of the first balanced group, the
 * text up to the next opening bracket, and what lies from there to the last closing bracket, minus
 * its final character. Malformed text throws std::out_of_range.
 */
#include "app/frame/SharedText.h"

#include <stdexcept>

#include "toolkit/FormatString.h"

namespace vuna {

std::tuple<std::u16string, std::u16string, std::u16string> SplitParenthesised(const std::u16string& text) {
    if (text.empty() || text[0] != u'(') throw std::out_of_range("text does not start with \"(\"");
    size_t depth = 0;
    size_t close = std::u16string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')' && depth > 0 && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::u16string::npos) throw std::out_of_range("unbalanced parentheses");
    const size_t open = text.find(u'(', close + 1);
    if (open == std::u16string::npos) throw std::out_of_range("no second part in parentheses");
    const size_t last = text.rfind(u')');
    if (last == std::u16string::npos || last <= open) throw std::out_of_range("second part not closed");
    std::u16string inner = text.substr(open + 1, last - open - 1);
    // The last part loses its final character.
    if (!inner.empty()) inner.pop_back();
    // For "(a(b))x(cd)" the parts are "a(b)", "x" and "c".
    return {text.substr(1, close - 1), text.substr(close + 1, open - close - 1), inner};
}

}  // namespace vuna
