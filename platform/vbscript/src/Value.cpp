/*
 * Implements the script's values: conversions between types, number and date text, the operators,
 * and the exchange with automation Variants. Binary picks the rule for an operator and settles how
 * Null behaves, then hands over to Arith, Compare or Logic. Arithmetic first brings operands to a
 * numeric form with Numeric, ranks them, and fits the result into a type wide enough to hold it.
 * Failures are thrown as numbered runtime errors, so a function that returns has a valid result.
 */
#include "platform/vbscript/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "orvik/Format.h"

#include "platform/automation/SafeArray.h"
#include "platform/vbscript/Errors.h"

namespace plat::vbs {
namespace {

// Being noreturn, it can end a switch case that has no value to return.
[[noreturn]] void Fail(int32_t number) { throw MakeRuntimeError(number); }

std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p) out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

// The order counts: Arith takes the larger rank of two operands, and anything up to Long is
// computed in whole numbers.
enum class Rank { Integer, Long, Double, Date };

// The numeric form of an operand of arithmetic: Boolean and Empty as Integer, strings as Double.
Value Numeric(const Value& v) {
    switch (v.type) {
        case VType::Empty:
            return Value::Integer(0);
        case VType::Boolean:
        case VType::Byte:
            return Value::Integer(v.i);
        case VType::Single:
            return Value::Double(v.d);
        case VType::Integer:
        case VType::Long:
        case VType::Double:
        case VType::Date:
            return v;
        case VType::String: {
            double d = 0;
            if (!ParseNumber(v.s, d)) Fail(13);
            return Value::Double(d);
        }
        case VType::Object:
            // Error 438 is for a value that does refer to an object, 424 for one that refers to
            // none. ToText makes the same split.
            Fail(v.obj || v.errObject ? 438 : 424);
        default:
            Fail(13);
    }
}

Rank RankOf(const Value& v) {
    switch (v.type) {
        case VType::Integer:
            return Rank::Integer;
        case VType::Long:
            return Rank::Long;
        case VType::Date:
            return Rank::Date;
        default:
            return Rank::Double;
    }
}

// Expects a value that has been through Numeric. A Single passed in directly would be read from i,
// although its number is in d.
double AsDouble(const Value& n) {
    return n.type == VType::Double || n.type == VType::Date ? n.d : double(n.i);
}

// An integer result in the narrowest type at least as wide as the operands', then Double.
Value FitWhole(int64_t r, Rank rank) {
    // Integers 30000 + 30000 give 60000, which becomes a Long; Longs 2147483647 + 1 become a
    // Double. A small result of Long operands stays Long, because the rank is never narrowed.
    if (rank == Rank::Integer && r >= INT16_MIN && r <= INT16_MAX) return Value::Integer(r);
    if (r >= INT32_MIN && r <= INT32_MAX) return Value::Long(r);
    return Value::Double(double(r));
}

Value CheckedDouble(double r) {
    // An overflowing result is infinite, and raises error 6 here instead of spreading through
    // later arithmetic.
    if (!std::isfinite(r)) Fail(6);
    return Value::Double(r);
}

Value Arith(BinOp op, const Value& a0, const Value& b0) {
    const Value a = Numeric(a0);
    const Value b = Numeric(b0);
    const Rank ra = RankOf(a);
    const Rank rb = RankOf(b);
    const bool whole = ra <= Rank::Long && rb <= Rank::Long;
    const Rank rank = std::max(ra, rb);
    switch (op) {
        case BinOp::Add:
        case BinOp::Sub:
        case BinOp::Mul: {
            if (whole) {
                // The product of two 32-bit values is at most 2^62 in size, so the 64-bit result
                // can't overflow before FitWhole looks at it.
                const int64_t x = a.i;
                const int64_t y = b.i;
                const int64_t r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
                return FitWhole(r, rank);
            }
            const double x = AsDouble(a);
            const double y = AsDouble(b);
            const double r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
            // A Date on either side makes a sum or difference a Date, while a product with a Date
            // is a plain Double.
            if ((ra == Rank::Date || rb == Rank::Date) && op != BinOp::Mul) {
                if (!std::isfinite(r)) Fail(6);
                return Value::Date(r);
            }
            return CheckedDouble(r);
        }
        case BinOp::Div: {
            const double y = AsDouble(b);
            // 0 / 0 raises error 6, and any other number over zero raises 11. The quotient is a
            // Double even when it is whole: 6 / 2 gives 3 as a Double.
            if (y == 0) Fail(AsDouble(a) == 0 ? 6 : 11);
            return CheckedDouble(AsDouble(a) / y);
        }
        case BinOp::IntDiv:
        case BinOp::Mod: {
            const int64_t x = ToLong(a);
            const int64_t y = ToLong(b);
            if (y == 0) Fail(11);
            const int64_t r = op == BinOp::IntDiv ? x / y : x % y;
            return FitWhole(r, whole && rank == Rank::Integer ? Rank::Integer : Rank::Long);
        }
        case BinOp::Pow: {
            const double x = AsDouble(a);
            const double y = AsDouble(b);
            const double r = std::pow(x, y);
            // A negative base with a fractional exponent, such as (-8) ^ 0.5, gives NaN and error
            // 5. This must be tested first, since CheckedDouble would report it as an overflow.
            if (std::isnan(r)) Fail(5);
            return CheckedDouble(r);
        }
        default:
            Fail(5);
    }
}

// Looks at the type alone: a string is not number-like even if its text would parse.
// Value::isNumeric adds Empty to this list.
bool IsNumberLike(const Value& v) {
    switch (v.type) {
        case VType::Integer:
        case VType::Long:
        case VType::Double:
        case VType::Date:
        case VType::Boolean:
        case VType::Single:
        case VType::Byte:
            return true;
        default:
            return false;
    }
}

Value Logic(BinOp op, const Value& a, const Value& b) {
    if (a.type == VType::Null || b.type == VType::Null) {
        const Value& other = a.type == VType::Null ? b : a;
        if (other.type != VType::Null) {
            const int64_t o = ToLong(other);
            // Zero settles And, and -1 settles Or, whatever the Null side might be: Null And 0 is
            // 0, Null Or -1 is -1, but Null And 5 stays Null.
            if (op == BinOp::And && o == 0)
                return other.type == VType::Boolean ? Value::Boolean(false) : Value::Whole(0);
            if (op == BinOp::Or && o == -1) return other;
        }
        return Value::Null();
    }
    // Two Booleans go through the same bit operations as numbers, which works only with True held
    // as -1: Eqv of True and False is ~(-1 ^ 0) = 0, so False.
    const bool bools = a.type == VType::Boolean && b.type == VType::Boolean;
    const int64_t x = ToLong(a);
    const int64_t y = ToLong(b);
    int64_t r = 0;
    switch (op) {
        case BinOp::And:
            r = x & y;
            break;
        case BinOp::Or:
            r = x | y;
            break;
        case BinOp::Xor:
            r = x ^ y;
            break;
        case BinOp::Eqv:
            r = ~(x ^ y);
            break;
        default:
            // What is left is implication, true unless x holds and y doesn't: x = -1 and y = 0
            // give 0, while x = 0 gives -1 for any y.
            r = ~x | y;
            break;
    }
    if (bools) return Value::Boolean(r != 0);
    // The result is an Integer only if both sides are Integer, Boolean or Empty. 6 And 3 gives 2
    // as an Integer, but as a Long if either side is a Long or a Byte.
    const bool narrow = (a.type == VType::Integer || a.type == VType::Boolean || a.type == VType::Empty) &&
                        (b.type == VType::Integer || b.type == VType::Boolean || b.type == VType::Empty);
    return FitWhole(int32_t(r), narrow ? Rank::Integer : Rank::Long);
}

}  // namespace

Value::Value(const Value& other)
    : type(other.type), errObject(other.errObject), i(other.i), d(other.d), s(other.s), obj(other.obj) {
    // Arrays are copied in full, so a change to the copy doesn't show in the original; an object
    // is shared through its reference.
    if (other.arr) arr = std::make_unique<ArrayData>(*other.arr);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The source may be an element of this value's own array, which replacing arr would
        // destroy, so the copy is finished before anything here changes. If copying throws, the
        // old value is intact.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value::~Value() = default;

Value Value::Double(double v) {
    Value r;
    r.type = VType::Double;
    r.d = v;
    return r;
}

Value Value::Single(float v) {
    // A Single keeps its number in d like a Double; only the type tells them apart, and with it
    // how the value is printed.
    Value r = Double(v);
    r.type = VType::Single;
    return r;
}

Value Value::Date(double v) {
    Value r = Double(v);
    r.type = VType::Date;
    return r;
}

Value Value::String(std::u16string v) {
    Value r;
    r.type = VType::String;
    r.s = std::move(v);
    return r;
}

// Picks the type by size alone: 300 becomes an Integer, 40000 a Long and 3000000000 a Double.
Value Value::Whole(int64_t v) {
    if (v >= INT16_MIN && v <= INT16_MAX) return Integer(v);
    if (v >= INT32_MIN && v <= INT32_MAX) return Long(v);
    return Double(double(v));
}

bool Value::isNumeric() const { return IsNumberLike(*this) || type == VType::Empty; }

double ToDouble(const Value& v) {
    // Tested ahead of Numeric, which would raise 13 for Null instead of 94.
    if (v.type == VType::Null) Fail(94);
    return AsDouble(Numeric(v));
}

int64_t ToLong(const Value& v) {
    if (v.type == VType::Null) Fail(94);
    const Value n = Numeric(v);
    if (n.type == VType::Double || n.type == VType::Date) {
        const double r = std::nearbyint(n.d);  // the default rounding is half to even
        // Written as a negated range test so that NaN fails too. Rounding comes first: 2.5 gives
        // 2, 3.5 gives 4, and 2147483647.4 still fits while 2147483647.5 rounds up and raises
        // error 6.
        if (!(r >= double(INT32_MIN) && r <= double(INT32_MAX))) Fail(6);
        return int64_t(r);
    }
    return n.i;
}

// Null counts as false here instead of raising an error. A string must be the word true or false
// in any case, or a number: "0" is false, " 2 " is true and "abc" raises 13.
bool ToBool(const Value& v) {
    switch (v.type) {
        case VType::Null:
        case VType::Empty:
            return false;
        case VType::Boolean:
        case VType::Integer:
        case VType::Long:
        case VType::Byte:
            return v.i != 0;
        case VType::Double:
        case VType::Single:
        case VType::Date:
            return v.d != 0;
        case VType::String: {
            std::u16string lower;
            // Only ASCII is lowered, which also keeps tolower within the range of arguments it
            // accepts.
            for (char16_t c : v.s) lower.push_back(c < 128 ? char16_t(std::tolower(c)) : c);
            if (lower == u"true") return true;
            if (lower == u"false") return false;
            double d = 0;
            if (!ParseNumber(v.s, d)) Fail(13);
            return d != 0;
        }
        default:
            Fail(13);
    }
}

// Fifteen significant digits hide the binary rounding error: 0.1 + 0.2 prints as 0.3.
std::u16string FormatDouble(double v) { return Orvik::format(u"%.15G", v); }

// A Single of 0.1 widens to about 0.10000000149; seven digits bring back 0.1.
std::u16string FormatSingle(float v) { return Orvik::format(u"%.7G", double(v)); }

// The whole text must be one number, apart from spaces and tabs around it. On false, out holds
// nothing a caller may use.
bool ParseNumber(std::u16string_view text, double& out) {
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F) return false;
        narrow.push_back(char(c));
    }
    size_t b = narrow.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    size_t e = narrow.find_last_not_of(" \t");
    narrow = narrow.substr(b, e - b + 1);
    // Requires at least one character after the prefix. "&H1F" gives 31; a character that isn't a
    // hex digit stops the scan early and fails the end test.
    if (narrow.size() > 2 && narrow[0] == '&' && (narrow[1] == 'H' || narrow[1] == 'h')) {
        unsigned long long v = 0;
        const auto [end, ec] = std::from_chars(narrow.data() + 2, narrow.data() + narrow.size(), v, 16);
        if (ec != std::errc() || end != narrow.data() + narrow.size()) return false;
        out = double(v);
        return true;
    }
    // Only plain decimal forms: the C library's words (inf, nan, 0x…) are not numbers here;
    // from_chars reads the C locale's point whatever the process locale says.
    for (char c : narrow) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    // from_chars doesn't accept a leading plus sign, so it is stepped over by hand.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, out);
    // Comparing end with last refuses text with a valid start only: "1.2.3" parses as 1.2 and
    // leaves ".3". A number too large for a double, such as 1e999, fails through ec.
    return ec == std::errc() && end == last && std::isfinite(out);
}

std::u16string FormatDate(double serial) {
    // Days from 1899-12-30; the fraction is the time of day.
    const double dayPart = std::floor(serial);
    // 25569 is the serial of 1970-01-01, and 719468 the days from 0000-03-01 to that date. Serial
    // 36526 gives 730425, which the steps below turn into 1/1/2000.
    const int64_t days = int64_t(dayPart) - 25569 + 719468;  // civil-from-days, epoch 0000-03-01
    // An era is 400 years or 146097 days. Division truncates towards zero, so negative day counts
    // are shifted first to round down. For 730425 the era is 4 and doe is 146037.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, which puts the leap day at the end of the year. With doy 306, mp is
    // 10, so the day is 1 and the month January; January and February then belong to the next
    // calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // A fraction just below one can round up to 86400 seconds, which would print as hour 24; the
    // cap shows 11:59:59 PM of the same day.
    const int64_t seconds = std::min<int64_t>(std::llround((serial - dayPart) * 86400.0), 86399);
    const long long h = seconds / 3600;
    // Hours 0 and 12 both show as 12, and 13 shows as 1. A serial of 0.5 is 43200 seconds and
    // prints as 12:00:00 PM.
    const long long hour12 = h % 12 == 0 ? 12 : h % 12;
    const char16_t* half = h < 12 ? u"AM" : u"PM";
    // A time alone shows no date, a date at midnight no time.
    if (dayPart == 0 && seconds != 0)
        return Orvik::format(u"%lld:%02lld:%02lld %s", hour12, (long long)(seconds / 60 % 60),
                             (long long)(seconds % 60), half);
    if (seconds == 0)
        return Orvik::format(u"%lld/%lld/%lld", (long long)month, (long long)day, (long long)year);
    return Orvik::format(u"%lld/%lld/%lld %lld:%02lld:%02lld %s", (long long)month, (long long)day,
                         (long long)year, hour12, (long long)(seconds / 60 % 60), (long long)(seconds % 60),
                         half);
}

// Null raises 94 here, so the Concat case in Binary checks for it before asking for text.
std::u16string ToText(const Value& v) {
    switch (v.type) {
        case VType::Empty:
            return {};
        case VType::Null:
            Fail(94);
        case VType::Boolean:
            return v.i ? u"True" : u"False";
        case VType::Integer:
        case VType::Long:
        case VType::Byte:
            return Widen(std::to_string(v.i).c_str());
        case VType::Double:
            return FormatDouble(v.d);
        case VType::Single:
            return FormatSingle(float(v.d));
        case VType::Date:
            return FormatDate(v.d);
        case VType::String:
            return v.s;
        case VType::Object:
            Fail(v.obj || v.errObject ? 438 : 424);
        default:
            Fail(13);
    }
}

// Returns -1, 0 or 1, or 2 when either side is Null. A caller must test for 2 before looking at
// the sign, or Null would pass as greater.
int Compare(const Value& a, const Value& b) {
    if (a.type == VType::Null || b.type == VType::Null) return 2;
    if (a.type == VType::Object || b.type == VType::Object || a.type == VType::Array ||
        b.type == VType::Array)
        Fail(a.type == VType::Object || b.type == VType::Object ? 424 : 13);
    const bool as = a.type == VType::String;
    const bool bs = b.type == VType::String;
    // Strings compare by code unit, so case matters and "B" sorts before "a".
    if (as && bs) return a.s < b.s ? -1 : a.s == b.s ? 0 : 1;
    if (as || bs) {
        const Value& other = as ? b : a;
        // Empty acts as a string without characters: it equals one and ranks below any other. The
        // sign is turned round when the string is on the right, so Empty against "a" gives -1.
        if (other.type == VType::Empty) {
            const std::u16string& text = as ? a.s : b.s;
            const int r = text.empty() ? 0 : 1;
            return as ? r : -r;
        }
        // A number ranks below any string.
        return as ? 1 : -1;
    }
    const Value x = Numeric(a);
    const Value y = Numeric(b);
    // Relies on VType listing Integer and Long ahead of Double and Date, whose number is in d and
    // not in i.
    if (x.type <= VType::Long && y.type <= VType::Long && x.type != VType::Empty)
        return x.i < y.i ? -1 : x.i == y.i ? 0 : 1;
    const double p = AsDouble(x);
    const double q = AsDouble(y);
    return p < q ? -1 : p == q ? 0 : 1;
}

Value Binary(BinOp op, const Value& a, const Value& b) {
    switch (op) {
        case BinOp::Concat: {
            // One Null operand joins as no text at all; only two of them make the result Null.
            if (a.type == VType::Null && b.type == VType::Null) return Value::Null();
            std::u16string r = a.type == VType::Null ? std::u16string() : ToText(a);
            if (b.type != VType::Null) r += ToText(b);
            return Value::String(std::move(r));
        }
        case BinOp::Add:
            // Plus joins only when both sides are strings: "1" + "2" is "12", but "1" + 2 goes on
            // to Arith and gives 3 as a Double.
            if (a.type == VType::String && b.type == VType::String) return Value::String(a.s + b.s);
            [[fallthrough]];
        case BinOp::Sub:
        case BinOp::Mul:
        case BinOp::Div:
        case BinOp::IntDiv:
        case BinOp::Mod:
        case BinOp::Pow:
            // Null wins before the other operand is looked at, so Null + "abc" is Null and not a
            // type mismatch.
            if (a.type == VType::Null || b.type == VType::Null) return Value::Null();
            return Arith(op, a, b);
        case BinOp::Eq:
        case BinOp::Ne:
        case BinOp::Lt:
        case BinOp::Gt:
        case BinOp::Le:
        case BinOp::Ge: {
            const int c = Compare(a, b);
            if (c == 2) return Value::Null();
            const bool r = op == BinOp::Eq   ? c == 0
                           : op == BinOp::Ne ? c != 0
                           : op == BinOp::Lt ? c < 0
                           : op == BinOp::Gt ? c > 0
                           : op == BinOp::Le ? c <= 0
                                             : c >= 0;
            return Value::Boolean(r);
        }
        case BinOp::Is:
            if (a.type != VType::Object || b.type != VType::Object) Fail(424);
            // Tests identity, not content: both sides must refer to the same object and agree on
            // errObject.
            return Value::Boolean(a.errObject == b.errObject && a.obj.get() == b.obj.get());
        default:
            return Logic(op, a, b);
    }
}

Value Negate(const Value& v) {
    if (v.type == VType::Null) return Value::Null();
    const Value n = Numeric(v);
    if (n.type == VType::Double) return Value::Double(-n.d);
    if (n.type == VType::Date) return Value::Date(-n.d);
    // Negating the lowest value needs a wider type: Integer -32768 becomes Long 32768, and Long
    // -2147483648 becomes a Double.
    return FitWhole(-n.i, n.type == VType::Integer ? Rank::Integer : Rank::Long);
}

Value Not(const Value& v) {
    if (v.type == VType::Null) return Value::Null();
    if (v.type == VType::Boolean) return Value::Boolean(v.i == 0);
    // Anything but a Boolean is inverted bit by bit: Not 0 is -1 and Not 5 is -6. A Double is
    // rounded first, so Not 2.5 is -3 as a Long.
    const int64_t r = ~ToLong(v);
    return (v.type == VType::Integer || v.type == VType::Empty) ? Value::Integer(r) : Value::Long(r);
}

plat::aut::Variant ToVariant(const Value& v) {
    using plat::aut::Variant;
    switch (v.type) {
        case VType::Empty:
            return Variant();
        case VType::Null:
            return Variant::Null();
        case VType::Integer:
            return Variant::I2(int16_t(v.i));
        case VType::Long:
            return Variant::I4(int32_t(v.i));
        case VType::Boolean:
            return Variant::Bool(v.i != 0);
        case VType::Double:
            return Variant::R8(v.d);
        case VType::Single:
            return Variant::R4(float(v.d));
        case VType::Byte:
            // A Byte leaves as a 16-bit integer, so it comes back through FromVariant as an
            // Integer. In the same way a Single comes back as a Double.
            return Variant::I2(int16_t(v.i));
        case VType::Date:
            return Variant::Date(v.d);
        case VType::String:
            return Variant::Bstr(v.s);
        case VType::Object:
            return Variant::Dispatch(v.obj.get());
        case VType::Array: {
            std::vector<plat::aut::SafeArray::Bound> bounds;
            for (const ArrayBound& b : v.arr->bounds) bounds.push_back({int32_t(b.lower), uint32_t(b.count)});
            // Only arrays of one or two dimensions are passed on; others arrive as a null array.
            if (bounds.empty() || bounds.size() > 2) return Variant::Array(nullptr);
            auto array = plat::aut::SafeArray::Create(plat::aut::VT_VARIANT, bounds);
            if (!array) return Variant::Array(nullptr);
            std::vector<int32_t> index(bounds.size());
            for (size_t k = 0; k < v.arr->elements.size(); ++k) {
                // Splits the flat position into one index per dimension, the first varying
                // fastest. With counts 2 and 3 and lower bounds 0, element 5 gives 5 % 2 = 1, then
                // 5 / 2 = 2, so index (1, 2). A dimension with count 0 requires an empty element
                // list, or the remainder would divide by zero.
                size_t rest = k;
                for (size_t dim = 0; dim < bounds.size(); ++dim) {
                    index[dim] = int32_t(bounds[dim].lower + int64_t(rest % bounds[dim].count));
                    rest /= bounds[dim].count;
                }
                array->PutElement(index, ToVariant(v.arr->elements[k]));
            }
            return Variant::Array(std::move(array));
        }
    }
    return Variant();
}

Value FromVariant(const plat::aut::Variant& v) {
    using namespace plat::aut;
    if (v.IsArray()) {
        Value r;
        r.type = VType::Array;
        r.arr = std::make_unique<ArrayData>();
        const SafeArray* a = v.ArrayValue();
        // A null array reads as one without elements: UBound -1, nothing to walk.
        if (!a) {
            r.arr->bounds.push_back({0, 0});
            return r;
        }
        // Bounds become a lower bound and a count: 1 to 10 gives 1 and 10. The subtraction is done
        // in 64 bits because the span of two 32-bit bounds may not fit in 32.
        for (uint32_t dim = 0; dim < a->Dimensions(); ++dim)
            r.arr->bounds.push_back(
                {a->LowerBound(dim), int64_t(a->UpperBound(dim)) - a->LowerBound(dim) + 1});
        for (const Variant& e : a->Elements()) r.arr->elements.push_back(FromVariant(e));
        return r;
    }
    switch (v.Type()) {
        case VT_NULL:
            return Value::Null();
        case VT_I2:
            return Value::Integer(v.IntValue());
        // An unsigned 16-bit value can reach 65535, beyond the range of an Integer, so it becomes
        // a Long whatever its size.
        case VT_I4:
        case VT_UI2:
        case VT_ERROR:
            return Value::Long(v.IntValue());
        // These can exceed a Long, so the type follows the value: 5 becomes an Integer and
        // 3000000000 a Double.
        case VT_UI4:
        case VT_I8:
            return Value::Whole(v.IntValue());
        case VT_R4:
        case VT_R8:
            return Value::Double(v.RealValue());
        case VT_DATE:
            return Value::Date(v.RealValue());
        case VT_BOOL:
            return Value::Boolean(v.BoolValue());
        case VT_BSTR:
            return Value::String(v.Text());
        case VT_DISPATCH: {
            // Starting from Nothing makes the value an object reference even if the variant holds
            // a null pointer.
            Value r = Value::Nothing();
            r.obj = Ref<DispatchObject>(v.Object());
            return r;
        }
        default:
            return Value();
    }
}

}  // namespace plat::vbs
