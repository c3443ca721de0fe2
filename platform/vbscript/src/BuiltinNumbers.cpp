// Conversions and mathematics.
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>

#include "Builtins.h"

namespace plat::vbs {
namespace {

using Args = BuiltinArgs;

Value CStr(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) BuiltinFail(94);
    return Value::String(ToText(a[0]));
}

// ToLong has already rounded half to even and refused values beyond 32 bits; this narrows the
// range to 16. 2.5 gives 2, and 40000 is error 6.
Value CInt(BuiltinContext&, const Args& a) {
    const int64_t n = ToLong(a[0]);
    if (n < INT16_MIN || n > INT16_MAX) BuiltinFail(6);
    return Value::Integer(n);
}

Value CLng(BuiltinContext&, const Args& a) { return Value::Long(ToLong(a[0])); }

// Text is tried as a number first and as a date second, so "1/1/1900" yields its serial, 2. Text
// that is neither is error 13.
Value CDbl(BuiltinContext&, const Args& a) {
    if (a[0].type == VType::String) {
        double d = 0;
        if (ParseNumber(a[0].s, d)) return Value::Double(d);
        if (ParseDateText(a[0].s, d)) return Value::Double(d);
        BuiltinFail(13);
    }
    return Value::Double(ToDouble(a[0]));
}

// Goes through CDbl, so date text works here as well. The size is tested before the cast, because
// converting a double beyond the range of float is undefined.
Value CSng(BuiltinContext& c, const Args& a) {
    const double d = CDbl(c, a).d;
    if (std::fabs(d) > FLT_MAX) BuiltinFail(6);
    return Value::Single(float(d));
}

Value CBool(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) BuiltinFail(94);
    return Value::Boolean(ToBool(a[0]));
}

// The range is tested before the cast, which would otherwise wrap 256 to 0.
Value CByte(BuiltinContext&, const Args& a) {
    const int64_t n = ToLong(a[0]);
    if (n < 0 || n > 255) BuiltinFail(6);
    return Value::Byte(uint8_t(n));
}

Value CDate(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) BuiltinFail(94);
    return Value::Date(DateSerialOf(a[0]));
}

// A whole-number result keeps an integral argument's type.
Value Whole(const Value& v, double (*round)(double)) {
    if (IsNullValue(v)) return Value::Null();
    switch (v.type) {
        case VType::Integer:
        case VType::Long:
        case VType::Byte:
            // Already whole, so neither value nor type changes.
            return v;
        case VType::Boolean:
        case VType::Empty:
            // These have no whole-number type of their own to keep: True becomes the Integer -1,
            // False and Empty become 0.
            return Value::Integer(v.i);
        case VType::Single:
            return Value::Single(float(round(v.d)));
        case VType::Date:
            return Value::Date(round(v.d));
        default:
            // Text is converted here too, and the result is a Double even when it is whole.
            return Value::Double(round(ToDouble(v)));
    }
}

// Int rounds down and Fix toward zero, so they differ below zero: -2.5 gives -3 and -2.
Value Int(BuiltinContext&, const Args& a) { return Whole(a[0], std::floor); }
Value Fix(BuiltinContext&, const Args& a) { return Whole(a[0], std::trunc); }

// Half to even, as the language rounds: Round(2.5) is 2, Round(3.5) 4.
Value Round(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const int64_t digits = a.has(1) ? ToLong(a[1]) : 0;
    if (digits < 0 || digits > 15) BuiltinFail(5);
    // Whole numbers come back unchanged with their type, but only after the digits were checked,
    // so a bad count fails for them too.
    if (a[0].type == VType::Integer || a[0].type == VType::Long || a[0].type == VType::Byte) return a[0];
    const double x = ToDouble(a[0]);
    // nearbyint follows the current rounding mode, which is half to even by default; the rule
    // above depends on that mode being in place.
    double r = std::nearbyint(x);
    if (digits > 0) {
        const double scale = std::pow(10.0, double(digits));
        const double scaled = x * scale;
        // For a very large x the scaled value overflows: 1e300 with 15 digits is infinite, and x
        // is returned as it is. Otherwise 2.25 with one digit scales to 22.5, rounds to 22 and
        // gives 2.2.
        r = std::isfinite(scaled) ? std::nearbyint(scaled) / scale : x;
    }
    if (a[0].type == VType::Single) return Value::Single(float(r));
    return Value::Double(r);
}

// Whole results choose their type by size, so the Integer -32768 gives the Long 32768. True is
// stored as -1 and gives 1.
Value Abs(BuiltinContext&, const Args& a) {
    const Value& v = a[0];
    if (IsNullValue(v)) return Value::Null();
    if (v.type == VType::Integer || v.type == VType::Long || v.type == VType::Byte ||
        v.type == VType::Boolean || v.type == VType::Empty)
        return Value::Whole(v.i < 0 ? -v.i : v.i);
    if (v.type == VType::Single) return Value::Single(float(std::fabs(v.d)));
    return Value::Double(std::fabs(ToDouble(v)));
}

Value Sgn(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const double x = ToDouble(a[0]);
    return Value::Integer(x > 0 ? 1 : x < 0 ? -1 : 0);
}

// Turns a failed calculation into a script error: NaN is error 5 and infinity, as from Exp(1000),
// error 6. NaN has to be tested first, because isfinite is false for it too.
Value Checked(double r) {
    if (std::isnan(r)) BuiltinFail(5);
    if (!std::isfinite(r)) BuiltinFail(6);
    return Value::Double(r);
}

Value Sqr(BuiltinContext&, const Args& a) {
    const double x = ToDouble(a[0]);
    // Refused beforehand, since sqrt would return NaN. Zero is allowed here, but not in Log, where
    // it has no finite result.
    if (x < 0) BuiltinFail(5);
    return Value::Double(std::sqrt(x));
}

Value Exp(BuiltinContext&, const Args& a) { return Checked(std::exp(ToDouble(a[0]))); }

Value Log(BuiltinContext&, const Args& a) {
    const double x = ToDouble(a[0]);
    if (x <= 0) BuiltinFail(5);
    return Value::Double(std::log(x));
}

Value Sin(BuiltinContext&, const Args& a) { return Checked(std::sin(ToDouble(a[0]))); }
Value Cos(BuiltinContext&, const Args& a) { return Checked(std::cos(ToDouble(a[0]))); }
Value Tan(BuiltinContext&, const Args& a) { return Checked(std::tan(ToDouble(a[0]))); }
Value Atn(BuiltinContext&, const Args& a) { return Checked(std::atan(ToDouble(a[0]))); }

// A 24-bit linear congruential generator, the language's own kind.
float Step(RandomState& r) {
    // Only the low 24 bits are kept, so wrapping of the unsigned product above them does not
    // affect the sequence.
    r.seed = (r.seed * 1140671485u + 12820163u) & 0xFFFFFFu;
    // A 24-bit number fits a float exactly, so the quotient is at least 0 and always below 1. It
    // is remembered for Rnd(0).
    r.last = float(r.seed) / float(1u << 24);
    return r.last;
}

// Folds the 64 bits of a double into 24. Small whole numbers differ only in the upper half of
// their bits, so the halves are combined first and the higher bits then mixed down before the mask
// cuts them off. 1.0 folds to 0x3FF00000 and ends as 0xCFF000.
uint32_t SeedOf(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const uint32_t folded = uint32_t(bits >> 32) ^ uint32_t(bits);
    return (folded ^ (folded >> 8)) & 0xFFFFFFu;
}

// Without an argument, or with a positive one, it takes the next number. Zero repeats the last one
// and leaves the generator where it was. A negative argument sets the seed from its bits before
// stepping.
Value Rnd(BuiltinContext& c, const Args& a) {
    RandomState& r = c.random();
    if (a.has(0)) {
        const double x = ToDouble(a[0]);
        if (x == 0) return Value::Single(r.last);
        // A negative number gives the same number every time.
        if (x < 0) r.seed = SeedOf(x);
    }
    return Value::Single(Step(r));
}

// Sets only the seed, from the argument or from the clock's tick count. The last number is kept,
// so Rnd(0) straight afterwards still repeats it. The result is Empty.
Value Randomize(BuiltinContext& c, const Args& a) {
    RandomState& r = c.random();
    double x = 0;
    if (a.has(0)) {
        x = ToDouble(a[0]);
    } else {
        x = double(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    r.seed = SeedOf(x);
    return {};
}

// The counts matter to the code above: Round, Rnd and Randomize ask has() for their optional
// argument, while the others read a[0] directly.
constexpr Builtin kNumbers[] = {
    {u"cstr", 1, 1, CStr},   {u"cint", 1, 1, CInt},
    {u"clng", 1, 1, CLng},   {u"cdbl", 1, 1, CDbl},
    {u"csng", 1, 1, CSng},   {u"cbool", 1, 1, CBool},
    {u"cbyte", 1, 1, CByte}, {u"cdate", 1, 1, CDate},
    {u"int", 1, 1, Int},     {u"fix", 1, 1, Fix},
    {u"round", 1, 2, Round}, {u"abs", 1, 1, Abs},
    {u"sgn", 1, 1, Sgn},     {u"sqr", 1, 1, Sqr},
    {u"exp", 1, 1, Exp},     {u"log", 1, 1, Log},
    {u"sin", 1, 1, Sin},     {u"cos", 1, 1, Cos},
    {u"tan", 1, 1, Tan},     {u"atn", 1, 1, Atn},
    {u"rnd", 0, 1, Rnd},     {u"randomize", 0, 1, Randomize},
};

}  // namespace

std::span<const Builtin> NumberBuiltins() { return kNumbers; }

}  // namespace plat::vbs
