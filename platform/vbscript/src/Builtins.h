#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbscript/Errors.h"
#include "platform/vbscript/Value.h"

namespace plat::vbs {

// The generator of Rnd: the engine's own, so that other threads' use of the C library's rand()
// neither disturbs a script's sequence nor races with it.
struct RandomState {
    uint32_t seed = 0x50000;  // 24 bits
    float last = 0.0f;
};

// What the library needs of the engine that runs it.
class BuiltinContext {
public:
    virtual ~BuiltinContext() = default;
    virtual int32_t messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) = 0;
    // Cancel gives the empty text.
    virtual std::u16string inputBox(std::u16string_view prompt, std::u16string_view title,
                                    std::u16string_view defaultText) = 0;
    virtual RandomState& random() = 0;
};

// The arguments of one call; a left-out one ("a, , c") is not given.
struct BuiltinArgs {
    std::vector<Value> values;
    std::vector<bool> given;

    size_t size() const { return values.size(); }
    bool has(size_t k) const { return k < values.size() && given[k]; }
    const Value& operator[](size_t k) const { return values[k]; }
};

using BuiltinFn = Value (*)(BuiltinContext& context, const BuiltinArgs& args);

struct Builtin {
    std::u16string_view name;  // lower case
    uint8_t minArgs;
    uint8_t maxArgs;
    BuiltinFn fn;
};

struct BuiltinConstant {
    std::u16string_view name;  // lower case
    Value (*make)();
};

// The families of the library, each in its own source.
std::span<const Builtin> StringBuiltins();
std::span<const Builtin> NumberBuiltins();
std::span<const Builtin> DateBuiltins();
std::span<const Builtin> InspectionBuiltins();

// By lower-case name; null for a name the library does not have.
const Builtin* FindBuiltin(std::u16string_view folded);
const BuiltinConstant* FindConstant(std::u16string_view folded);

// The largest text a built-in makes: beyond it a script gets error 5, not an exhausted heap.
inline constexpr size_t kMaxBuiltinText = size_t(1) << 30;

[[noreturn]] inline void BuiltinFail(int32_t number) { throw MakeRuntimeError(number); }

// Shared helpers of the families.
bool IsNullValue(const Value& v);
// Case folding for vbTextCompare: ASCII and Latin-1 letters.
char16_t FoldChar(char16_t c);
char16_t UpperChar(char16_t c);
// 0 binary, 1 text; another value is error 5.
bool TextCompareOf(const BuiltinArgs& args, size_t k);
// Days from 1899-12-30 with the time as fraction, from a date, a number or a date text.
double DateSerialOf(const Value& v);
// A date text ("2026-01-31", "1/31/2026", with an optional "13:45:10" or "1:45 PM"); false when
// the text is no date.
bool ParseDateText(std::u16string_view text, double& serial);

}  // namespace plat::vbs
