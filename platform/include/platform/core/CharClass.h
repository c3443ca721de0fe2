#pragma once

namespace plat {

// A letter or digit of any script, as Unicode classes it (a surrogate half is neither).
bool IsCharAlphaNumeric(char16_t c);

}  // namespace plat
