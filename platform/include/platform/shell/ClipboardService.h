#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvik/ClipboardBackend.h"

namespace plat {

// The system clipboard behind orvik's clipboard helper. Install() registers the one instance once
// the application object exists; Uninstall() before it goes. The window must be a live window of
// this layer, as opening the clipboard needs one.
class ClipboardService : public Orvik::ClipboardBackend {
public:
    static void Install();
    static void Uninstall();

    bool setText(std::uint64_t window, std::u16string_view text) override;
    std::u16string getText(std::uint64_t window) override;
};

}  // namespace plat
