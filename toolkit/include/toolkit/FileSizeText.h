#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// Below 1 MiB "%lld bytes"; below 1 GiB thousandths of a MiB as "1.500 MB"; else thousandths of
// a GiB as "2.000 GB" (digits grouped by three with "."). Independent of the locale.
std::u16string FormatFileSize(int64_t bytes);

}  // namespace vuna
