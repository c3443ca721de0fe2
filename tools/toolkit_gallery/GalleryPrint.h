#pragma once

#include <cstdio>
#include <string_view>

namespace vuna::gallery {

// Writes what the toolkit computes for one topic ("metrics", "theme", "icons"); false for a topic
// it does not know.
bool PrintTopic(std::string_view topic, std::FILE* out);

}  // namespace vuna::gallery
