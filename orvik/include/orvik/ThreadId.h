#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

namespace Orvik {

// The kernel's id of the calling thread, as the log and lock traces print it.
ORVIK_API std::uint32_t currentThreadId();

}  // namespace Orvik
