#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// "%0.2f GB" from 2^30 + 1 bytes on, "%0.1f MB" from 2^20 + 1, "%d B" up to 1024, else whole
// "%d kB" (truncated); so 1 GiB is "1024.0 MB" and 1 MiB "1024 kB".
std::u16string FormatByteSize(uint64_t bytes);

}  // namespace vuna
