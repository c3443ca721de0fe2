#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// Character classes of the codes 0 to 255, for pattern matching (a pattern element holds a mask):
//   0x01 decimal digit, 0x08 hexadecimal digit, 0x10 line feed, 0x20 the terminating zero,
//   0x40 and 0x800 letter, 0x80 and 0x200 lower case, 0x100 and 0x400 upper case.
// Only ASCII letters and digits are classed; every other code is 0. Fixed at compile time.
ORVIK_C_API const std::int32_t g_flags[256];
