#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuna {

// A view's macro connection as the line preview sees it: a name, whether its macros offer an
// extender, and the extender's layout of a line for a width in characters.
class LinePreviewConnection {
public:
    virtual ~LinePreviewConnection() = default;
    virtual std::u16string Name() const = 0;
    virtual bool OffersExtender() const = 0;
    // The display lines; empty without a connector.
    virtual std::vector<std::u16string> DisplayPopup(const std::u16string& text, int32_t widthInChars) = 0;
};

}  // namespace vuna
