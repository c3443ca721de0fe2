#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace vuna::gallery {

// Writes what the toolkit computes for one topic ("metrics", "theme", "icons" without arguments,
// "layout WIDTH HEIGHT"); false for a topic it does not know or arguments it cannot take.
bool PrintTopic(std::string_view topic, const std::vector<std::string_view>& arguments, std::FILE* out);

}  // namespace vuna::gallery
