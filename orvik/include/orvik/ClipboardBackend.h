#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvik/OrvikApi.h"

namespace Orvik {

// The system clipboard as the clipboard helper reaches it. The library owns no window and links no
// window system, so the program installs an implementation at start-up (the platform layer has
// one). window is the caller's window handle value, never 0 here.
class ORVIK_API ClipboardBackend {
public:
    virtual ~ClipboardBackend();

    // Replaces the clipboard content with the text; false when the clipboard cannot be taken.
    virtual bool setText(std::uint64_t window, std::u16string_view text) = 0;
    // The text on the clipboard; empty when it cannot be read or holds no text.
    virtual std::u16string getText(std::uint64_t window) = 0;
};

}  // namespace Orvik
