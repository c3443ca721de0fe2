#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

namespace Orvik {

// Base64 of RFC 4648 section 4 (alphabet A-Z a-z 0-9 + /, '=' padding, no line breaks).
class ORVIK_API Base64 {
public:
    Base64() = default;
    Base64(const Base64&) = default;
    Base64(Base64&&) = default;
    Base64& operator=(const Base64&) { return *this; }
    Base64& operator=(Base64&&) { return *this; }

    // Length 0 gives an empty text; a last group of 1 or 2 bytes is padded with 2 or 1 '='.
    static std::string encode(const unsigned char* data, std::uint32_t length);

    // Tolerant: decoding ends without error at the first '=' or at the first character outside
    // the alphabet (blanks and line breaks included); what came before is returned, a pending
    // group of 2 or 3 characters included. A single leftover character gives nothing.
    static std::string decode(const std::string& text);
};

}  // namespace Orvik
