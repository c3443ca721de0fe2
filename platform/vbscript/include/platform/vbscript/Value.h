#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Ref.h"
#include "platform/automation/Variant.h"

namespace plat::vbs {

// The subtypes the language knows; the numbers are VarType()'s.
enum class VType : uint8_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Object = 9,
    Boolean = 11,
    Array = 12,  // of variants
    Byte = 17,
};

struct ArrayData;

// One script value. Arrays copy deeply (the language's assignment copies them); objects share.
struct Value {
    VType type = VType::Empty;
    bool errObject = false;  // the Err object, an Object with no dispatch
    int64_t i = 0;           // Integer, Long, Byte, Boolean (-1/0)
    double d = 0.0;          // Double, Single, Date
    std::u16string s;
    std::unique_ptr<ArrayData> arr;
    plat::aut::Ref<plat::aut::DispatchObject> obj;

    Value() = default;
    Value(const Value& other);
    Value(Value&&) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&&) noexcept = default;
    ~Value();

    static Value Integer(int64_t v) { return Of(VType::Integer, v); }
    static Value Long(int64_t v) { return Of(VType::Long, v); }
    static Value Boolean(bool v) { return Of(VType::Boolean, v ? -1 : 0); }
    static Value Double(double v);
    static Value Date(double v);
    static Value Single(float v);
    static Value Byte(uint8_t v) { return Of(VType::Byte, v); }
    static Value String(std::u16string v);
    static Value Null() { return Of(VType::Null, 0); }
    static Value Nothing() { return Of(VType::Object, 0); }
    // Integer, then Long, then Double by size.
    static Value Whole(int64_t v);

    bool isNumeric() const;

private:
    static Value Of(VType t, int64_t v) {
        Value r;
        r.type = t;
        r.i = v;
        return r;
    }
};

struct ArrayBound {
    int64_t lower = 0;
    int64_t count = 0;
};

struct ArrayData {
    std::vector<ArrayBound> bounds;  // empty: a dynamic array not yet dimensioned
    std::vector<Value> elements;     // the first dimension runs fastest
    bool fixed = false;              // Dim a(n): ReDim refuses it
    int32_t depth = 1;               // at least the nesting of arrays held in it, itself included
};

// Conversions; each throws ScriptError (13, 6, 94 …) where the language does.
double ToDouble(const Value& v);
int64_t ToLong(const Value& v);  // rounded half to even, error 6 outside 32 bits
bool ToBool(const Value& v);
std::u16string ToText(const Value& v);
// A double in the language's way: up to 15 significant digits (a Single's 7), C locale.
std::u16string FormatDouble(double v);
std::u16string FormatSingle(float v);
// A number text in the C locale whatever the process locale ("&H" hexadecimal too); false for
// anything else.
bool ParseNumber(std::u16string_view text, double& out);
std::u16string FormatDate(double serial);

enum class BinOp : uint8_t {
    Pow,
    Mul,
    Div,
    IntDiv,
    Mod,
    Add,
    Sub,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp
};

Value Binary(BinOp op, const Value& a, const Value& b);
Value Negate(const Value& v);
Value Not(const Value& v);
// -1, 0, 1 as the language compares; Null in either gives 2.
int Compare(const Value& a, const Value& b);

plat::aut::Variant ToVariant(const Value& v);
Value FromVariant(const plat::aut::Variant& v);

}  // namespace plat::vbs
