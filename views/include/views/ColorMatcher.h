#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/PatternItemList.h"
#include "engine/Regex.h"
#include "engine/TextSearcher.h"
#include "platform/core/ColorRef.h"
#include "views/ColorRun.h"
#include "views/PreparedLine.h"

namespace vuna {

// One colour rule of a view: a compiled expression (plain text, regular expression, wildcards or
// simple pattern) or a fixed character range, and the colours of what it matches.
class ColorMatcher {
public:
    // Match kinds, as the find settings store them.
    enum Kind : int32_t { eText = 0, eRegex = 1, eWildcards = 2, eSimplePattern = 3 };

    ColorMatcher() = default;

    // Stores the text and compiles it for the kind. A pattern that does not compile leaves a
    // matcher that never matches (and writes one trace line); the view goes on painting.
    void Prepare(std::u16string_view text, int32_t kind, bool matchCase);
    // A matcher of a fixed range: it always matches.
    void SetRange(int32_t start, int32_t length);

    // The first match in content at or after from, as [begin, end), within the first 65,536
    // characters; false when there is none or the regular expression's limits cut the search off.
    bool Find(const std::u16string& content, std::size_t from, std::size_t& begin, std::size_t& end);

    bool IsRange() const { return rangeStart >= 0; }
    const std::u16string& Text() const { return m_text; }
    // Whether the text compiled (always true for plain text).
    bool IsValid() const { return m_valid; }

    bool isRegex = false;
    bool isSimplePattern = false;
    bool matchCase = false;
    bool fullLine = false;
    bool allMatches = false;
    bool inlineRun = false;
    int32_t rangeStart = -1;
    int32_t rangeLength = 0;
    plat::ColorRef background = 0;
    plat::ColorRef foreground = 0;
    plat::ColorRef selectedBackground = 0;
    plat::ColorRef selectedForeground = 0;

    // Sets both colour pairs.
    void SetColors(plat::ColorRef back, plat::ColorRef fore) {
        background = selectedBackground = back;
        foreground = selectedForeground = fore;
    }

private:
    std::u16string m_text;
    bool m_valid = false;
    PatternItemList16 m_pattern;
    Regex16 m_regex;
    // Shared: copies of a matcher search with the same read-only searcher.
    std::shared_ptr<const TextSearcher<char16_t>> m_searcher;
};

// Appends the runs of one matcher over the prepared line's content after its search start (the
// selected colours for a selected line): a whole-line run when the matcher colours whole lines and shared
// says no earlier matcher did, then the matched characters (every match with allMatches). True when the
// matcher matched.
bool ApplyColorMatcher(ColorMatcher& matcher, PreparedLine& prepared, bool* shared = nullptr);
// A run of colours over [start, start + length) of a row, or over the whole row.
ColorRun MakeColorRun(bool fullLine, size_t start, size_t length, plat::ColorRef fore, plat::ColorRef back);

}  // namespace vuna
