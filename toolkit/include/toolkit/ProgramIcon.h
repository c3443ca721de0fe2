#pragma once

#include <cstdint>

#include "platform/drawing/GdiHandle.h"

namespace vuna {

// The program's icon, the big icon of its dialogs.
inline constexpr uint32_t kProgramIcon = 128;

// The program's icon at the small-icon size, loaded once per process.
plat::HIcon SmallProgramIcon();

}  // namespace vuna
