#pragma once

#include <string_view>

#include "platform/core/Hwnd.h"

namespace vuna {

// The placement every dialog keeps under its name. At initialisation, after InitializeLayout: the
// stored rectangle fitted into the main frame (no larger than it, not past any of its edges), or
// the dialog centred over it when nothing usable is stored.
void RestoreDialogPlacement(plat::Hwnd dialog, std::u16string_view name, plat::Hwnd mainFrame);
// At closing.
void StoreDialogPlacement(plat::Hwnd dialog, std::u16string_view name, plat::Hwnd mainFrame);

}  // namespace vuna
