#pragma once

#include <vector>

#include "config/ConfigWrappers.h"
#include "orvik/FileFind.h"

namespace vuna {

// The files a favorite set names now, in pattern order and within a pattern in the finder's
// order; each entry's flag carries its pattern's Open. Dates are today by the UTC calendar plus
// DateOffset; TimeOffset (minutes, 1 or more) keeps only files written since the start of the
// current minute less that many minutes. A remote address is one entry (index -1), not searched.
std::vector<Orvik::FileFind::Entry> CollectFavoriteSetFiles(CIFavoriteSet set);

}  // namespace vuna
