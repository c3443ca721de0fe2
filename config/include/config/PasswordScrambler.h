#pragma once

#include <string>

#include "orvik/PasswordScrambling.h"

// The scrambling of stored user names and passwords. The core lives in orvik, where the
// remote-file classes unscramble the same forms.
namespace config {

using KeystreamGenerator = Orvik::KeystreamGenerator;

// Upper-case hexadecimal stored form of 4L + 8 digits for a text of L units; "" for "".
inline std::u16string ScramblePassword(const std::u16string& plain) { return Orvik::scramblePassword(plain); }
// The clear text; "" for a stored form shorter than 6 digits. Never reads past the text.
inline std::u16string UnscramblePassword(const std::u16string& stored) {
    return Orvik::unscramblePassword(stored);
}

}  // namespace config
