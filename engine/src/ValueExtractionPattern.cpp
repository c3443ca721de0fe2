/*
 * Compiles one search text into two matchers, one for byte text and one for UTF-16 text, so the
 * same pattern fits either kind of data. The mode chooses between regular expression, wildcards
 * translated to one, and simple pattern; any other mode compiles nothing and leaves the error
 * empty.
 */
#include "engine/ValueExtractionPattern.h"

#include "engine/WildcardToRegex.h"

namespace vuna {

ValueExtractionPattern::ValueExtractionPattern(std::u16string text, std::string utf8Text, std::int32_t mode,
                                               bool matchCase, std::int32_t optionBits, bool utf8)
    : m_text(std::move(text)),
      m_utf8Text(std::move(utf8Text)),
      m_mode(mode),
      m_matchCase(matchCase),
      m_optionBits(optionBits) {
    const bool ignoreCase = !matchCase;
    switch (mode) {
        case eMatchMode_Regex:
            m_regex8 = Regex8(m_utf8Text, ignoreCase, utf8);
            m_regex16 = Regex16(m_text, ignoreCase);
            break;
        case eMatchMode_WildCards:
            m_regex8 = Regex8(WildcardToRegex(std::string_view(m_utf8Text)), ignoreCase, utf8);
            m_regex16 = Regex16(WildcardToRegex(std::u16string_view(m_text)), ignoreCase);
            break;
        case eMatchMode_SimplePatterns: {
            std::string error16;
            m_simple8.compile(m_utf8Text, m_error, matchCase);
            m_simple16.compile(m_text, error16, matchCase);
            if (m_error.empty()) m_error = error16;
            // Leaves before the shared error line below, which would replace m_error with that of
            // two regexes this mode never built.
            return;
        }
        default:
            return;
    }
    m_error = !m_regex8.GetError().empty() ? m_regex8.GetError() : m_regex16.GetError();
}

ValueExtractionPattern ValueExtractionPattern::ForCodePage(std::string bytes,
                                                           const CodePageTable* table) const {
    // Only the byte text changes, with UTF-8 matching off; the constructor takes neither the
    // second flag nor the table, so both are set afterwards.
    ValueExtractionPattern p(m_text, std::move(bytes), m_mode, m_matchCase, m_optionBits, false);
    p.m_secondFlag = m_secondFlag;
    p.m_codePage = table;
    return p;
}

}  // namespace vuna
