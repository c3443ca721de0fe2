#pragma once

#include <string_view>

#include "platform/core/Hwnd.h"

namespace vuna {

// Puts a dialog where it was last stored under name, relative to the main window: centred on the
// main window when nothing is stored, else pulled into the main window's rectangle (and made no
// larger than it).
void RestoreStoredPlacement(plat::Hwnd dialog, std::u16string_view name, plat::Hwnd mainWindow);

}  // namespace vuna
