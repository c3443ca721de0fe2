#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// A file time (100 ns units since 1601, UTC) as local time "YYYY/MM/DD - hh:mm:ss"; empty for a
// value with only its low 32 bits set.
std::u16string FormatFileTime(uint64_t fileTime);

}  // namespace vuna
