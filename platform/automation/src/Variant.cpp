/*
 * Implements a tagged value and the conversions between its types. Integers, booleans and error
 * codes live in m_int, reals and dates in m_real, and m_vt says which field counts; an object is
 * held by a counted reference, an array is owned outright. changeType picks a path by the source
 * type: texts go through ParseNumber, then FromInteger or FromReal checks the range and builds the
 * target. A failed conversion returns a code and leaves out unwritten.
 */
#include "platform/automation/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/SafeArray.h"

namespace plat::aut {

// Cuts at the first NUL. Without one, find returns npos and substr takes the whole text.
std::u16string MakeBstr(std::u16string_view text) { return std::u16string(text.substr(0, text.find(u'\0'))); }

Variant::Variant() = default;

// Each variant owns its array, so a copy needs a clone, while an object is shared and takes one
// more reference for the destructor to give back.
Variant::Variant(const Variant& other)
    : m_vt(other.m_vt),
      m_int(other.m_int),
      m_real(other.m_real),
      m_text(other.m_text),
      m_object(other.m_object),
      m_array(other.m_array ? other.m_array->Clone() : nullptr) {
    if (m_object) m_object->AddRef();
}

// Takes over the reference without AddRef; clearing other.m_object keeps it from being released
// twice.
Variant::Variant(Variant&& other) noexcept
    : m_vt(std::exchange(other.m_vt, VT_EMPTY)),
      m_int(other.m_int),
      m_real(other.m_real),
      m_text(std::move(other.m_text)),
      m_object(std::exchange(other.m_object, nullptr)),
      m_array(std::move(other.m_array)) {}

Variant& Variant::operator=(const Variant& other) {
    // The copy is complete before the old content goes, so assigning an element of the variant's
    // own array works.
    if (this != &other) *this = Variant(other);
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this == &other) return *this;
    ReleaseObject();
    m_vt = std::exchange(other.m_vt, VT_EMPTY);
    m_int = other.m_int;
    m_real = other.m_real;
    m_text = std::move(other.m_text);
    m_object = std::exchange(other.m_object, nullptr);
    m_array = std::move(other.m_array);
    return *this;
}

Variant::~Variant() { ReleaseObject(); }

void Variant::ReleaseObject() {
    // m_object is cleared before Release, so code run by the object's end never finds a stale
    // pointer here.
    if (DispatchObject* object = std::exchange(m_object, nullptr)) object->Release();
}

// Widens from the factory's own type: UI4(4294967295) is stored as 4294967295 and I2(-1) as -1.
#define VUNA_AUT_INT_FACTORY(Name, Vt, Type) \
    Variant Variant::Name(Type value) {      \
        Variant v;                           \
        v.m_vt = Vt;                         \
        v.m_int = int64_t(value);            \
        return v;                            \
    }
VUNA_AUT_INT_FACTORY(I2, VT_I2, int16_t)
VUNA_AUT_INT_FACTORY(I4, VT_I4, int32_t)
VUNA_AUT_INT_FACTORY(I8, VT_I8, int64_t)
VUNA_AUT_INT_FACTORY(UI2, VT_UI2, uint16_t)
VUNA_AUT_INT_FACTORY(UI4, VT_UI4, uint32_t)
VUNA_AUT_INT_FACTORY(Error, VT_ERROR, HRESULT)
#undef VUNA_AUT_INT_FACTORY

Variant Variant::Null() {
    Variant v;
    v.m_vt = VT_NULL;
    return v;
}

Variant Variant::Bool(bool value) {
    Variant v;
    v.m_vt = VT_BOOL;
    // True is -1, as in VARIANT_TRUE. Equality compares m_int, so true must have this single form.
    v.m_int = value ? -1 : 0;
    return v;
}

Variant Variant::R4(float value) {
    Variant v;
    v.m_vt = VT_R4;
    // Widening is exact, so the float's own error stays visible: R4(0.1f) converts to the text
    // 0.100000001490116.
    v.m_real = double(value);
    return v;
}

Variant Variant::R8(double value) {
    Variant v;
    v.m_vt = VT_R8;
    v.m_real = value;
    return v;
}

Variant Variant::Date(double value) {
    Variant v = R8(value);
    v.m_vt = VT_DATE;
    return v;
}

Variant Variant::Bstr(std::u16string_view text) {
    Variant v;
    v.m_vt = VT_BSTR;
    v.m_text = MakeBstr(text);
    return v;
}

Variant Variant::Dispatch(DispatchObject* object) {
    Variant v;
    v.m_vt = VT_DISPATCH;
    v.m_object = object;
    if (object) object->AddRef();
    return v;
}

Variant Variant::Array(std::unique_ptr<SafeArray> array) {
    Variant v;
    // The tag is read from the array before the move empties the pointer. A null array is tagged
    // as an array of VT_VARIANT.
    v.m_vt = VarType(VT_ARRAY | (array ? array->ElementType() : VT_VARIANT));
    v.m_array = std::move(array);
    return v;
}

// Strict, with no conversion: I4(1) and I8(1) differ. Arrays are compared by content, objects by
// identity, and a NaN is unequal even to itself.
bool operator==(const Variant& a, const Variant& b) {
    if (a.m_vt != b.m_vt) return false;
    if (a.m_array || b.m_array) return a.m_array && b.m_array && *a.m_array == *b.m_array;
    return a.m_int == b.m_int && a.m_real == b.m_real && a.m_text == b.m_text && a.m_object == b.m_object;
}

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only ASCII A to Z, independent of the locale.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

// A number read from a text: an exact integer where the text is one, else a real.
struct Number {
    bool integral = false;
    int64_t integer = 0;
    double real = 0.0;
};

// C-locale decimal (sign, digits, one point, exponent) or "&H" hexadecimal, blanks around.
std::optional<Number> ParseNumber(std::u16string_view text, bool& overflow) {
    // Cleared first, so that an empty result with overflow still false means the text is no
    // number.
    overflow = false;
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::string ascii;
    for (char16_t c : text) {
        // Rejected before the narrowing to char, which could turn other characters into ASCII
        // ones.
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(char(c));
    }
    if (ascii.size() > 2 && ascii[0] == '&' && (ascii[1] == 'H' || ascii[1] == 'h')) {
        const std::string_view digits(ascii.data() + 2, ascii.size() - 2);
        uint64_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Checked before the range: from_chars consumes all hexadecimal digits even when the value
        // is too large, so a stop short of the end means a foreign character. "&H12G" is no
        // number, "&H100000000" is an overflow.
        if (end != digits.data() + digits.size()) return std::nullopt;
        if (ec == std::errc::result_out_of_range || value > 0xFFFFFFFFull) {
            overflow = true;
            return std::nullopt;
        }
        // Hexadecimal texts are 32-bit patterns: "&HFFFFFFFF" is -1.
        return Number{true, int64_t(int32_t(uint32_t(value))), 0.0};
    }
    size_t i = 0;
    if (ascii[i] == '+' || ascii[i] == '-') ++i;
    size_t digits = 0, points = 0;
    bool exponent = false;
    // The shape is checked by hand because from_chars would also accept words such as "inf" and
    // "nan". "1e" and "1e+" fail for want of an exponent digit, ".e5" for want of a digit before
    // the exponent.
    for (size_t j = i; j < ascii.size(); ++j) {
        const char c = ascii[j];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !exponent) {
            ++points;
        } else if ((c == 'e' || c == 'E') && !exponent && digits > 0) {
            exponent = true;
            if (j + 1 < ascii.size() && (ascii[j + 1] == '+' || ascii[j + 1] == '-')) ++j;
            if (j + 1 >= ascii.size()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) return std::nullopt;
    // from_chars takes a minus but no plus sign.
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    const char* last = ascii.data() + ascii.size();
    if (points == 0 && !exponent) {
        int64_t value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        // A whole number beyond int64, such as "9223372036854775808", falls through and is read as
        // a real.
        if (ec == std::errc() && end == last) return Number{true, value, 0.0};
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (end != last) return std::nullopt;
    if (ec == std::errc::result_out_of_range && std::abs(value) > 1.0) {
        overflow = true;
        return std::nullopt;
    }
    return Number{false, 0, value};
}

// Half to even, whatever the floating-point rounding mode.
double RoundHalfEven(double value) {
    // floor goes down for negatives too, so diff is never negative: -2.5 gives down -3 and diff
    // 0.5, and as -3 is odd the result is -2. In the same way 2.5 gives 2 and 3.5 gives 4.
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff > 0.5) return down + 1.0;
    if (diff < 0.5) return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

struct IntRange {
    int64_t min;
    int64_t max;
};

// An empty result sends FromInteger and FromReal on to their own switch. VT_BOOL has no range
// here, because any nonzero value converts to true.
std::optional<IntRange> RangeOf(VarType vt) {
    switch (vt) {
        case VT_I2:
            return IntRange{-32768, 32767};
        case VT_UI2:
            return IntRange{0, 65535};
        case VT_I4:
            return IntRange{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
        case VT_UI4:
            return IntRange{0, int64_t(std::numeric_limits<uint32_t>::max())};
        case VT_I8:
            return IntRange{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
        default:
            return std::nullopt;
    }
}

// Narrowing keeps the value only because the callers check RangeOf first; VT_I8 takes the default.
Variant MakeInteger(VarType vt, int64_t value) {
    switch (vt) {
        case VT_I2:
            return Variant::I2(int16_t(value));
        case VT_UI2:
            return Variant::UI2(uint16_t(value));
        case VT_I4:
            return Variant::I4(int32_t(value));
        case VT_UI4:
            return Variant::UI4(uint32_t(value));
        default:
            return Variant::I8(value);
    }
}

HRESULT FromInteger(int64_t value, VarType vt, Variant& out) {
    if (auto range = RangeOf(vt)) {
        if (value < range->min || value > range->max) return DISP_E_OVERFLOW;
        out = MakeInteger(vt, value);
        return S_OK;
    }
    switch (vt) {
        case VT_R4:
            out = Variant::R4(float(value));
            return S_OK;
        case VT_R8:
            out = Variant::R8(double(value));
            return S_OK;
        case VT_DATE:
            out = Variant::Date(double(value));
            return S_OK;
        case VT_BOOL:
            out = Variant::Bool(value != 0);
            return S_OK;
        case VT_BSTR: {
            const std::string digits = std::to_string(value);
            out = Variant::Bstr(std::u16string(digits.begin(), digits.end()));
            return S_OK;
        }
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

std::u16string RealText(double value) {
    char buffer[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives 0.3. Large values take an
    // exponent, so 1e20 becomes 1E+20.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::u16string text;
    for (const char* p = buffer; p != end; ++p) text.push_back(char16_t(*p == 'e' ? 'E' : *p));
    return text;
}

HRESULT FromReal(double value, VarType vt, Variant& out) {
    if (auto range = RangeOf(vt)) {
        // A NaN would pass the comparisons below, since each is false for it, and its cast to
        // int64_t would be undefined.
        if (!std::isfinite(value)) return DISP_E_OVERFLOW;
        // Rounding precedes the range check: for VT_I2, 32767.4 gives 32767, while 32767.5 rounds
        // to 32768 and overflows.
        const double rounded = RoundHalfEven(value);
        // 2^63 is the first double above every int64.
        if (rounded < double(range->min) || rounded >= 9223372036854775808.0 || rounded > double(range->max))
            return DISP_E_OVERFLOW;
        out = MakeInteger(vt, int64_t(rounded));
        return S_OK;
    }
    switch (vt) {
        case VT_R4:
            // Infinity and NaN pass through as they are; only a finite value beyond the float
            // range overflows.
            if (std::isfinite(value) && std::abs(value) > double(std::numeric_limits<float>::max()))
                return DISP_E_OVERFLOW;
            out = Variant::R4(float(value));
            return S_OK;
        case VT_R8:
            out = Variant::R8(value);
            return S_OK;
        case VT_DATE:
            out = Variant::Date(value);
            return S_OK;
        case VT_BOOL:
            out = Variant::Bool(value != 0.0);
            return S_OK;
        case VT_BSTR:
            out = Variant::Bstr(RealText(value));
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

bool IsIntegerType(VarType vt) { return RangeOf(vt).has_value() || vt == VT_BOOL; }

}  // namespace

HRESULT changeType(const Variant& value, VarType type, Variant& out) {
    const VarType from = value.Type();
    // A plain copy, which is also the only way an array, object, null or error variant gets
    // through.
    if (type == VT_VARIANT || type == from) {
        out = value;
        return S_OK;
    }
    if (value.IsArray() || (type & VT_ARRAY) != 0) return DISP_E_TYPEMISMATCH;
    switch (from) {
        case VT_EMPTY:
            // Empty reads as zero for numbers, but as an empty text and not as "0".
            if (type == VT_BSTR) {
                out = Variant::Bstr(u"");
                return S_OK;
            }
            return FromInteger(0, type, out);
        case VT_NULL:
        case VT_DISPATCH:
        case VT_UNKNOWN:
        case VT_ERROR:
            return DISP_E_TYPEMISMATCH;
        case VT_BOOL:
            if (type == VT_BSTR) {
                out = Variant::Bstr(value.BoolValue() ? u"True" : u"False");
                return S_OK;
            }
            return FromInteger(value.BoolValue() ? -1 : 0, type, out);
        case VT_R4:
        case VT_R8:
        case VT_DATE:
            return FromReal(value.RealValue(), type, out);
        case VT_BSTR: {
            // The two words are tried first; other texts go on to ParseNumber, so "0" gives false
            // and "2" gives true.
            if (type == VT_BOOL) {
                const std::u16string_view text = Trim(value.Text());
                if (EqualsNoCase(text, u"True") || EqualsNoCase(text, u"False")) {
                    out = Variant::Bool(EqualsNoCase(text, u"True"));
                    return S_OK;
                }
            }
            bool overflow = false;
            const std::optional<Number> number = ParseNumber(value.Text(), overflow);
            // An empty or blank text ends here as a type mismatch, unlike VT_EMPTY, which converts
            // to zero.
            if (!number) return overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
            // "12" stays an exact integer; "2.5" goes through FromReal, which gives 2 for VT_I4.
            return number->integral ? FromInteger(number->integer, type, out)
                                    : FromReal(number->real, type, out);
        }
        default:
            if (IsIntegerType(from)) return FromInteger(value.IntValue(), type, out);
            return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace plat::aut
