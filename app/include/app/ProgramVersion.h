#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vuna {

// The program's file version "a.b.c" as the build was given it.
std::u16string GetProgramFileVersion();
// A version text "a.b.c" as a << 24 | b << 16 | c; 0 for a text of another form or with a part
// out of range (a and b up to 255, c up to 65535).
uint32_t VersionNumber(std::u16string_view text);
// The running program's version number.
uint32_t ProgramVersionNumber();
// "%u.%02u.%04u" of the three parts; without an argument the running program's.
std::u16string FormatVersion(uint32_t version);
std::u16string FormatVersion();

}  // namespace vuna
