#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/Hresult.h"

namespace plat::aut {

class DispatchObject;
class SafeArray;

using VarType = uint16_t;

// The OLE type numbers: scripts and the bridges see them as numbers (VarType()).
constexpr VarType VT_EMPTY = 0;
constexpr VarType VT_NULL = 1;
constexpr VarType VT_I2 = 2;
constexpr VarType VT_I4 = 3;
constexpr VarType VT_R4 = 4;
constexpr VarType VT_R8 = 5;
constexpr VarType VT_DATE = 7;
constexpr VarType VT_BSTR = 8;
constexpr VarType VT_DISPATCH = 9;
constexpr VarType VT_ERROR = 10;
constexpr VarType VT_BOOL = 11;
constexpr VarType VT_VARIANT = 12;
constexpr VarType VT_UNKNOWN = 13;
constexpr VarType VT_UI2 = 18;
constexpr VarType VT_UI4 = 19;
constexpr VarType VT_I8 = 20;
constexpr VarType VT_ARRAY = 0x2000;

// A BSTR is the text up to its first zero character.
std::u16string MakeBstr(std::u16string_view text);

// One automation value. Copies are deep for arrays and share objects (a reference each).
class Variant {
public:
    Variant();
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant Null();
    static Variant I2(int16_t value);
    static Variant I4(int32_t value);
    static Variant I8(int64_t value);
    static Variant UI2(uint16_t value);
    static Variant UI4(uint32_t value);
    static Variant R4(float value);
    static Variant R8(double value);
    static Variant Date(double value);
    static Variant Bool(bool value);
    static Variant Error(HRESULT code);
    // The value of an argument left out.
    static Variant Missing() { return Error(DISP_E_PARAMNOTFOUND); }
    static Variant Bstr(std::u16string_view text);
    // A null object stays VT_DISPATCH ("Nothing"); the variant holds a reference.
    static Variant Dispatch(DispatchObject* object);
    // Element type or'ed with VT_ARRAY; a null array is the absence of an array.
    static Variant Array(std::unique_ptr<SafeArray> array);

    VarType Type() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsArray() const { return (m_vt & VT_ARRAY) != 0; }
    bool IsMissing() const { return m_vt == VT_ERROR && m_int == DISP_E_PARAMNOTFOUND; }

    // The raw values; each is meaningful only for its types.
    int64_t IntValue() const { return m_int; }   // I2, I4, I8, UI2, UI4, ERROR; BOOL as -1/0
    double RealValue() const { return m_real; }  // R4, R8, DATE
    bool BoolValue() const { return m_int != 0; }
    const std::u16string& Text() const { return m_text; }
    DispatchObject* Object() const { return m_object; }
    const SafeArray* ArrayValue() const { return m_array.get(); }
    SafeArray* ArrayValue() { return m_array.get(); }

    friend bool operator==(const Variant& a, const Variant& b);

private:
    void ReleaseObject();

    VarType m_vt = VT_EMPTY;
    int64_t m_int = 0;
    double m_real = 0.0;
    std::u16string m_text;
    DispatchObject* m_object = nullptr;  // one reference held
    std::unique_ptr<SafeArray> m_array;
};

// The conversions VBScript and the member tables need: numbers among themselves (DISP_E_OVERFLOW
// out of range, reals rounded half to even), texts and numbers in the C locale (blanks around,
// "&H" hexadecimal), BOOL as -1/0 and "True"/"False", Empty as 0, "" or false. Null, objects,
// errors and arrays give DISP_E_TYPEMISMATCH: objects have no default member here. VT_VARIANT
// copies. out is written only on success.
HRESULT changeType(const Variant& value, VarType type, Variant& out);

}  // namespace plat::aut
