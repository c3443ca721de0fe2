#pragma once

#include <string>
#include <string_view>

#include "orvik/OrvikApi.h"

// The one place where UTF-8 and UTF-16 meet. Every other module converts through these.
// Malformed input (lone surrogates, bad or overlong UTF-8 sequences) becomes U+FFFD, one
// replacement per bad unit, so nothing is dropped silently and lengths stay predictable.
namespace Orvik {

ORVIK_API std::string toUtf8(std::u16string_view text);
ORVIK_API std::u16string fromUtf8(std::string_view text);

ORVIK_API void appendUtf8(std::string& out, std::u16string_view text);
ORVIK_API void appendUtf16(std::u16string& out, std::string_view text);

// For text that earlier builds saved (configuration files): as fromUtf8, but a surrogate pair
// written as two three-byte sequences, one per half, reads as its one character. A lone or
// misordered half is still malformed.
ORVIK_API std::u16string fromSavedUtf8(std::string_view text);

// True when the text is well-formed UTF-8, so that fromUtf8 replaces nothing.
ORVIK_API bool isValidUtf8(std::string_view text);
// One code point as UTF-16 (a surrogate pair above U+FFFF); beyond U+10FFFF gives U+FFFD.
ORVIK_API void appendCodePoint(std::u16string& out, char32_t c);
// One code point as UTF-8 (1 to 4 bytes); beyond U+10FFFF gives U+FFFD.
ORVIK_API void appendCodePointUtf8(std::string& out, char32_t c);

}  // namespace Orvik
