#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// A message of the update over the main window, unless automation has message boxes disabled.
void ShowUpdateMessage(const std::u16string& text, const std::u16string& caption, uint32_t icon);

}  // namespace vuna
