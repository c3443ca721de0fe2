#pragma once

#include <string_view>

#include "app/frame/panes/FormatBase.h"

namespace vuna {

// Breaks a long line at the wrap column, preferring a break character within the last three
// quarters of the line; the break character starts the next line.
class WordWrapFormatter : public FormatBase {
public:
    void Format() override;
    // Appends the wrapped text to the output, terminates it and keeps the text as the source.
    void Wrap(std::u16string_view text);

private:
    bool IsBreakCharacter(char16_t c) const;
};

}  // namespace vuna
