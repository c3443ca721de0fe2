// The string functions of the library.
#include <algorithm>
#include <iterator>

#include "Builtins.h"
#include "orvik/Format.h"

namespace plat::vbs {
namespace {

using Args = BuiltinArgs;

// A length or repeat count: zero is fine, a negative number is error 5. ToLong limits it to 32
// bits, so the later cast to size_t loses nothing.
int64_t CountArg(const Value& v) {
    const int64_t n = ToLong(v);
    if (n < 0) BuiltinFail(5);
    return n;
}

// Meant to run before a text is built, so that an oversized request fails without allocating
// memory.
void CheckSize(size_t n) {
    if (n > kMaxBuiltinText) BuiltinFail(5);
}

// Folds one unit at a time, so a match found without regard to case has the same length and
// position in the original text.
bool Equal(char16_t a, char16_t b, bool text) { return text ? FoldChar(a) == FoldChar(b) : a == b; }

// Where needle occurs in hay from position from (zero-based); npos when nowhere.
size_t Find(std::u16string_view hay, std::u16string_view needle, size_t from, bool text) {
    // The exact search also copes with a start past the end, returning npos.
    if (!text) return hay.find(needle, from);
    if (needle.size() > hay.size()) return std::u16string_view::npos;
    // The bound is written as a sum, so it cannot wrap. An empty needle matches at once at from,
    // provided from is not past the end.
    for (size_t k = from; k + needle.size() <= hay.size(); ++k) {
        size_t j = 0;
        while (j < needle.size() && Equal(hay[k + j], needle[j], true)) ++j;
        if (j == needle.size()) return k;
    }
    return std::u16string_view::npos;
}

// The last start at or before from.
size_t FindLast(std::u16string_view hay, std::u16string_view needle, size_t from, bool text) {
    // Without this test the unsigned subtraction on the next line would wrap to a huge start.
    if (needle.size() > hay.size()) return std::u16string_view::npos;
    size_t k = std::min(from, hay.size() - needle.size());
    for (;;) {
        size_t j = 0;
        while (j < needle.size() && Equal(hay[k + j], needle[j], text)) ++j;
        if (j == needle.size()) return k;
        // Tested before the decrement, since k is unsigned and cannot go below zero.
        if (k == 0) return std::u16string_view::npos;
        --k;
    }
}

// Counts UTF-16 units of the value's text form, so numbers are measured as they would be written.
Value Len(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    return Value::Long(int64_t(ToText(a[0]).size()));
}

Value Left(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const int64_t n = CountArg(a[1]);
    std::u16string s = ToText(a[0]);
    // A count beyond the text is cut to its length. Null is answered before the count is looked
    // at, so a negative count with Null text raises no error.
    return Value::String(s.substr(0, size_t(std::min<int64_t>(n, int64_t(s.size())))));
}

Value Right(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const int64_t n = CountArg(a[1]);
    std::u16string s = ToText(a[0]);
    // Limiting keep to the length stops the subtraction below from wrapping; a count of 0 starts
    // at the end and gives an empty text.
    const size_t keep = size_t(std::min<int64_t>(n, int64_t(s.size())));
    return Value::String(s.substr(s.size() - keep));
}

// By UTF-16 unit: a surrogate pair counts as two characters, as the language counts them.
Value Mid(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const int64_t start = ToLong(a[1]);
    if (start < 1) BuiltinFail(5);
    const int64_t length = a.has(2) ? CountArg(a[2]) : INT64_MAX;
    const std::u16string s = ToText(a[0]);
    // A start past the end gives an empty text and no error.
    if (size_t(start - 1) >= s.size()) return Value::String({});
    return Value::String(s.substr(size_t(start - 1), size_t(std::min<int64_t>(length, int64_t(s.size())))));
}

Value InStr(BuiltinContext&, const Args& a) {
    // InStr(s1, s2) or InStr(start, s1, s2[, compare]).
    const bool withStart = a.size() >= 3;
    // k is the index of the text to search, shifted by one when a start comes first. A compare
    // mode can be given only together with a start.
    const size_t k = withStart ? 1 : 0;
    int64_t start = 1;
    if (withStart) {
        if (IsNullValue(a[0])) BuiltinFail(94);
        start = ToLong(a[0]);
        if (start < 1) BuiltinFail(5);
    }
    if (IsNullValue(a[k]) || IsNullValue(a[k + 1])) return Value::Null();
    const bool text = withStart && TextCompareOf(a, 3);
    const std::u16string hay = ToText(a[k]);
    const std::u16string needle = ToText(a[k + 1]);
    // A start just behind the last character is let through, so an empty needle is found there: 4,
    // "abc", "" gives 4. Further out the answer is 0.
    if (size_t(start - 1) > hay.size()) return Value::Long(0);
    if (needle.empty()) return Value::Long(start);
    // Positions are counted from 1 for the script and from 0 inside; the lines here convert both
    // ways and turn npos into 0.
    const size_t at = Find(hay, needle, size_t(start - 1), text);
    return Value::Long(at == std::u16string::npos ? 0 : int64_t(at) + 1);
}

Value InStrRev(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0]) || IsNullValue(a[1])) return Value::Null();
    const std::u16string hay = ToText(a[0]);
    const std::u16string needle = ToText(a[1]);
    const int64_t start = a.has(2) ? ToLong(a[2]) : -1;
    // -1 stands for the end of the text; 0 and other negative starts are errors.
    if (start == 0 || start < -1) BuiltinFail(5);
    const bool text = TextCompareOf(a, 3);
    const int64_t from = start == -1 ? int64_t(hay.size()) : start;
    if (needle.empty()) return Value::Long(from);
    // A match must lie wholly within the first from characters. The second test also keeps the
    // subtraction below from wrapping.
    if (from > int64_t(hay.size()) || from < int64_t(needle.size())) return Value::Long(0);
    // The last start that still fits before from. For "abcabc", "bc" and 4 the search begins at
    // index 2, finds nothing there, matches at 1 and returns 2.
    const size_t at = FindLast(hay, needle, size_t(from) - needle.size(), text);
    return Value::Long(at == std::u16string::npos ? 0 : int64_t(at) + 1);
}

// The text from start on, with count replacements (-1: all); the result never grows past the
// library's size limit.
Value Replace(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const std::u16string s = ToText(a[0]);
    const std::u16string find = ToText(a[1]);
    const std::u16string with = ToText(a[2]);
    const int64_t start = a.has(3) ? ToLong(a[3]) : 1;
    int64_t count = a.has(4) ? ToLong(a[4]) : -1;
    if (start < 1 || count < -1) BuiltinFail(5);
    const bool text = TextCompareOf(a, 5);
    // Text before start is not part of the result, so a start past the end leaves nothing. Start 3
    // in "a-b-c" with "-" replaced by "+" gives "b+c".
    if (size_t(start - 1) >= s.size()) return Value::String({});
    std::u16string_view rest = std::u16string_view(s).substr(size_t(start - 1));
    if (find.empty() || count == 0) return Value::String(std::u16string(rest));
    // The size is known before anything is built, so an oversized result costs no memory.
    std::vector<size_t> hits;
    // A count of -1 never reaches zero, because only positive counts are lowered, so the loop then
    // ends when nothing more is found.
    for (size_t pos = 0; count != 0;) {
        const size_t at = Find(rest, find, pos, text);
        if (at == std::u16string_view::npos) break;
        hits.push_back(at);
        // Continues behind the match, so hits never overlap: "aaa" holds "aa" once.
        pos = at + find.size();
        if (count > 0) --count;
    }
    const size_t kept = rest.size() - hits.size() * find.size();
    // Divides the room left by the number of hits instead of multiplying, which could overflow.
    // The min keeps the subtraction from wrapping when the kept text alone is over the limit;
    // CheckSize below catches that case.
    if (!hits.empty() && with.size() > (kMaxBuiltinText - std::min(kept, kMaxBuiltinText)) / hits.size())
        BuiltinFail(5);
    CheckSize(kept + hits.size() * with.size());
    std::u16string out;
    out.reserve(kept + hits.size() * with.size());
    size_t pos = 0;
    // Copies the text between the previous hit and this one, then the replacement; the tail
    // follows after the loop.
    for (size_t at : hits) {
        out.append(rest.substr(pos, at - pos)).append(with);
        pos = at + find.size();
    }
    out.append(rest.substr(pos));
    return Value::String(std::move(out));
}

// Builds a one-dimensional array with lower bound 0 that takes over the strings. An empty list
// still gets a bound, with count 0, which sets it apart from an array not yet dimensioned. The
// default depth of 1 holds because the elements are strings.
Value MakeList(std::vector<std::u16string> parts) {
    Value r;
    r.type = VType::Array;
    r.arr = std::make_unique<ArrayData>();
    r.arr->bounds.push_back({0, int64_t(parts.size())});
    for (std::u16string& p : parts) r.arr->elements.push_back(Value::String(std::move(p)));
    return r;
}

Value Split(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    const std::u16string s = ToText(a[0]);
    const std::u16string delimiter = a.has(1) ? ToText(a[1]) : std::u16string(u" ");
    int64_t count = a.has(2) ? ToLong(a[2]) : -1;
    if (count < -1) BuiltinFail(5);
    const bool text = TextCompareOf(a, 3);
    std::vector<std::u16string> parts;
    // Gives an array with no elements, not one holding an empty text.
    if (s.empty() || count == 0) return MakeList({});
    // No delimiter to look for: the whole text is the one element.
    if (delimiter.empty()) return MakeList({s});
    size_t pos = 0;
    for (;;) {
        // Stops one part early, so that the last part takes the undivided rest: "a,b,c" with a
        // count of 2 gives "a" and "b,c".
        if (count > 0 && int64_t(parts.size()) == count - 1) break;
        const size_t at = Find(s, delimiter, pos, text);
        if (at == std::u16string::npos) break;
        parts.push_back(s.substr(pos, at - pos));
        pos = at + delimiter.size();
    }
    // Added even when nothing is left, so "a," gives "a" and an empty text.
    parts.push_back(s.substr(pos));
    return MakeList(std::move(parts));
}

Value Join(BuiltinContext&, const Args& a) {
    // Null and other values that are not arrays fail here too. An array not yet dimensioned has no
    // bounds and passes; without elements it joins to an empty text.
    if (a[0].type != VType::Array || a[0].arr->bounds.size() > 1) BuiltinFail(13);
    const std::u16string delimiter = a.has(1) ? ToText(a[1]) : std::u16string(u" ");
    std::vector<std::u16string> parts;
    size_t total = 0;
    for (const Value& e : a[0].arr->elements) {
        // Null elements count as empty text, but their delimiters remain.
        parts.push_back(IsNullValue(e) ? std::u16string() : ToText(e));
        // The delimiter is counted from the second part on, matching the loop that writes it.
        // Checking inside the loop ends the work as soon as the limit is passed.
        total += parts.back().size() + (parts.size() > 1 ? delimiter.size() : 0);
        CheckSize(total);
    }
    std::u16string out;
    out.reserve(total);
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += delimiter;
        out += parts[k];
    }
    return Value::String(std::move(out));
}

Value UCase(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    std::u16string s = ToText(a[0]);
    for (char16_t& c : s) c = UpperChar(c);
    return Value::String(std::move(s));
}

Value LCase(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) return Value::Null();
    std::u16string s = ToText(a[0]);
    // The same folding as in comparisons without case, applied unit by unit, so the length stays
    // the same.
    for (char16_t& c : s) c = FoldChar(c);
    return Value::String(std::move(s));
}

// Removes spaces only; tabs and line ends stay. Both loops stop where b and e meet, so a text of
// nothing but spaces becomes empty.
Value TrimSides(const Args& a, bool left, bool right) {
    if (IsNullValue(a[0])) return Value::Null();
    const std::u16string s = ToText(a[0]);
    size_t b = 0;
    size_t e = s.size();
    if (left) {
        while (b < e && s[b] == u' ') ++b;
    }
    if (right) {
        while (e > b && s[e - 1] == u' ') --e;
    }
    return Value::String(s.substr(b, e - b));
}

Value Trim(BuiltinContext&, const Args& a) { return TrimSides(a, true, true); }
Value LTrim(BuiltinContext&, const Args& a) { return TrimSides(a, true, false); }
Value RTrim(BuiltinContext&, const Args& a) { return TrimSides(a, false, true); }

Value Space(BuiltinContext&, const Args& a) {
    const int64_t n = CountArg(a[0]);
    // Comes before the construction, as n may be far larger than the limit.
    CheckSize(size_t(n));
    return Value::String(std::u16string(size_t(n), u' '));
}

Value String(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0]) || IsNullValue(a[1])) return Value::Null();
    const int64_t n = CountArg(a[0]);
    CheckSize(size_t(n));
    char16_t c = 0;
    if (a[1].type == VType::String) {
        // Fails even when the count is 0, because the character is determined before the text is
        // built.
        if (a[1].s.empty()) BuiltinFail(5);
        c = a[1].s[0];
    } else {
        // Only the low byte of a number is used, so 321 gives character 65, "A".
        c = char16_t(ToLong(a[1]) & 0xFF);
    }
    return Value::String(std::u16string(size_t(n), c));
}

Value StrComp(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0]) || IsNullValue(a[1])) return Value::Null();
    const bool text = TextCompareOf(a, 2);
    std::u16string x = ToText(a[0]);
    std::u16string y = ToText(a[1]);
    if (text) {
        for (char16_t& c : x) c = FoldChar(c);
        for (char16_t& c : y) c = FoldChar(c);
    }
    // Orders by the numeric value of the units. Compared exactly, "a" (97) comes after "B" (66)
    // and gives 1; with both sides folded it comes first and gives -1.
    return Value::Integer(x < y ? -1 : x == y ? 0 : 1);
}

Value StrReverse(BuiltinContext&, const Args& a) {
    // Null is an error here, unlike in UCase and LCase, which pass it on.
    if (IsNullValue(a[0])) BuiltinFail(94);
    std::u16string s = ToText(a[0]);
    std::reverse(s.begin(), s.end());
    return Value::String(std::move(s));
}

Value Chr(BuiltinContext&, const Args& a) {
    const int64_t n = ToLong(a[0]);
    if (n < 0 || n > 255) BuiltinFail(5);
    // The number becomes the UTF-16 unit directly, with no code page in between.
    return Value::String(std::u16string(1, char16_t(n)));
}

Value ChrW(BuiltinContext&, const Args& a) {
    const int64_t n = ToLong(a[0]);
    // Negative numbers are accepted so that the results of AscW can be passed back: -1 is masked
    // to 65535.
    if (n < -32768 || n > 65535) BuiltinFail(5);
    return Value::String(std::u16string(1, char16_t(n & 0xFFFF)));
}

Value Asc(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) BuiltinFail(94);
    const std::u16string s = ToText(a[0]);
    if (s.empty()) BuiltinFail(5);
    // Units above 255 have no one-byte code and are reported as that of the question mark, 63.
    return Value::Integer(s[0] <= 0xFF ? s[0] : u'?');
}

Value AscW(BuiltinContext&, const Args& a) {
    if (IsNullValue(a[0])) BuiltinFail(94);
    const std::u16string s = ToText(a[0]);
    if (s.empty()) BuiltinFail(5);
    // An Integer, so the upper half of the units reads negative.
    return Value::Integer(int16_t(s[0]));
}

// Negative numbers as their two's complement of the value's width: Hex(-1) "FFFF", Hex(-65536)
// "FFFF0000".
Value Radix(const Args& a, const char16_t* format) {
    if (IsNullValue(a[0])) return Value::Null();
    const int64_t n = ToLong(a[0]);
    const VType t = a[0].type;
    // These types take 16 bits when negative, so True gives "FFFF"; a Long -1 and other types take
    // 32 and give "FFFFFFFF". Values from 0 up look the same either way.
    const bool narrow = t == VType::Integer || t == VType::Byte || t == VType::Boolean || t == VType::Empty;
    const uint32_t bits = narrow && n < 0 ? uint32_t(uint16_t(n)) : uint32_t(n);
    return Value::String(Orvik::format(format, bits));
}

Value Hex(BuiltinContext&, const Args& a) { return Radix(a, u"%X"); }
Value Oct(BuiltinContext&, const Args& a) { return Radix(a, u"%o"); }

// Functions with optional arguments test has() or size() up to the higher count, so a change to
// either number must be matched in the function.
constexpr Builtin kStrings[] = {
    {u"len", 1, 1, Len},         {u"left", 2, 2, Left},       {u"right", 2, 2, Right},
    {u"mid", 2, 3, Mid},         {u"instr", 2, 4, InStr},     {u"instrrev", 2, 4, InStrRev},
    {u"replace", 3, 6, Replace}, {u"split", 1, 4, Split},     {u"join", 1, 2, Join},
    {u"ucase", 1, 1, UCase},     {u"lcase", 1, 1, LCase},     {u"trim", 1, 1, Trim},
    {u"ltrim", 1, 1, LTrim},     {u"rtrim", 1, 1, RTrim},     {u"space", 1, 1, Space},
    {u"string", 2, 2, String},   {u"strcomp", 2, 3, StrComp}, {u"strreverse", 1, 1, StrReverse},
    {u"chr", 1, 1, Chr},         {u"chrw", 1, 1, ChrW},       {u"asc", 1, 1, Asc},
    {u"ascw", 1, 1, AscW},       {u"hex", 1, 1, Hex},         {u"oct", 1, 1, Oct},
};

}  // namespace

std::span<const Builtin> StringBuiltins() { return kStrings; }

}  // namespace plat::vbs
