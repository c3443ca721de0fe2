#pragma once

#include <string>

namespace plat {

// The version of the user-interface toolkit the program runs on, as it reports it ("6.4.2").
std::u16string ToolkitVersion();

}  // namespace plat
