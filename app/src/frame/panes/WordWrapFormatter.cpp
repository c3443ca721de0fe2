/*
 * Wraps m_source at m_wrapColumn. When the line is full, Wrap goes back over up to three quarters
 * of it for a break character, and puts in a hard line feed if the line is still full after that.
 */
#include "app/frame/panes/WordWrapFormatter.h"

namespace vuna {

void WordWrapFormatter::Format() {
    // A copy, so that the view Wrap reads stays valid while Wrap assigns m_source at its end.
    const std::u16string text = m_source;
    Wrap(text);
}

bool WordWrapFormatter::IsBreakCharacter(char16_t c) const {
    if (m_wrappingCharacters.empty()) {
        return c == u' ';
    }
    return m_wrappingCharacters.find(c) != std::u16string::npos;
}

void WordWrapFormatter::Wrap(std::u16string_view text) {
    for (const char16_t c : text) {
        if (m_column >= m_wrapColumn) {
            // A column of 0 or less looks back over nothing and ends in a hard break.
            const int32_t limit = m_column > 0 ? (3 * m_column) / 4 : 0;
            // The nearest break wins: at column 80 the search covers the last 60 characters,
            // backwards.
            for (int32_t back = 1; back <= limit && size_t(back) <= m_length; ++back) {
                const size_t at = m_length - size_t(back);
                if (IsBreakCharacter(m_buffer[at])) {
                    InsertLineFeed(at);
                    break;
                }
            }
            if (m_column >= m_wrapColumn) {
                Append(u'\n');
                m_lineBlank = false;
                m_column = 0;
            }
        }
        Append(c);
    }
    Terminate();
    m_source.assign(text);
}

}  // namespace vuna
