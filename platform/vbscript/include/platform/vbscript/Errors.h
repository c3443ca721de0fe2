#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::vbs {

inline constexpr char16_t kRuntimeSource[] = u"VBScript runtime error";
inline constexpr char16_t kCompileSource[] = u"VBScript compilation error";

// The language's own text for an error number; empty for a number it does not know.
std::u16string_view ErrorText(int32_t number);

// The HRESULT a number travels as (FACILITY_CONTROL).
constexpr int32_t ScodeOf(int32_t number) {
    return number > 0 && number <= 0xFFFF ? static_cast<int32_t>(0x800A0000u | uint32_t(number)) : number;
}

// A compile or run-time error. line and column are zero-based within the text; -1 until known.
struct ScriptError {
    int32_t number = 0;
    std::u16string description;
    std::u16string source;
    int32_t line = -1;
    int32_t column = -1;
};

ScriptError MakeCompileError(int32_t number, int32_t line, int32_t column);
ScriptError MakeRuntimeError(int32_t number);

// The script was told to stop: no error handler catches it.
struct ScriptStop {};

}  // namespace plat::vbs
