#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The program's string resources: texts registered under their resource ids at start-up and read
// by id (captions, tool tips). Any thread.
void RegisterString(uint32_t id, std::u16string text);
// Empty for an id that was never registered.
std::u16string LoadString(uint32_t id);

}  // namespace plat
