#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vuna::gallery {

// The tick step and the ticks with their labels of an axis: MIN MAX TYPE [relative], TYPE being
// 0 number, 1 time in microseconds, 2 line number or 4 count. False for arguments it cannot read.
bool PrintTicks(const std::vector<std::string>& args, std::FILE* out);

}  // namespace vuna::gallery
