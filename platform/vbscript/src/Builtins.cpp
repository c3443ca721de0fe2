// The library's table, inspection, arrays, interaction and constants.
#include "Builtins.h"

#include <unordered_map>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorRecord.h"

namespace plat::vbs {
namespace {

using Args = BuiltinArgs;

Value IsEmpty(BuiltinContext&, const Args& a) { return Value::Boolean(a[0].type == VType::Empty); }
Value IsNull(BuiltinContext&, const Args& a) { return Value::Boolean(a[0].type == VType::Null); }

// Text counts when ParseNumber can read it, and the value it yields is dropped. A date is refused
// first, so that it answers false whatever isNumeric says of its type.
Value IsNumeric(BuiltinContext&, const Args& a) {
    const Value& v = a[0];
    if (v.type == VType::Date) return Value::Boolean(false);
    if (v.type == VType::String) {
        double d = 0;
        return Value::Boolean(ParseNumber(v.s, d));
    }
    return Value::Boolean(v.isNumeric());
}

Value IsArray(BuiltinContext&, const Args& a) { return Value::Boolean(a[0].type == VType::Array); }
// True for Nothing and for Err as well, since both are of type Object. Evaluator::callBuiltin
// passes Err through unconverted for this function, otherwise it would arrive as a Long.
Value IsObject(BuiltinContext&, const Args& a) { return Value::Boolean(a[0].type == VType::Object); }

// Accepts a date value, or text that ParseDateText can read; a plain number gives false, even
// though DateSerialOf takes one. The parsed serial is dropped.
Value IsDate(BuiltinContext&, const Args& a) {
    double serial = 0;
    return Value::Boolean(a[0].type == VType::Date ||
                          (a[0].type == VType::String && ParseDateText(a[0].s, serial)));
}

// An object's class: its interface's name without the leading "I".
std::u16string ClassNameOf(const Value& v) {
    // Err carries no obj, so this test has to come before the next one or Err would be reported as
    // "Nothing".
    if (v.errObject) return u"Object";
    if (!v.obj) return u"Nothing";
    std::u16string_view name = v.obj->Table().interfaceName;
    // The second letter must be a capital: "IActiveScript" becomes "ActiveScript", while a name
    // such as "Image" or a lone "I" stays whole.
    if (name.size() > 1 && name[0] == u'I' && name[1] >= u'A' && name[1] <= u'Z') name.remove_prefix(1);
    return std::u16string(name);
}

Value TypeName(BuiltinContext&, const Args& a) {
    struct Row {
        VType type;
        std::u16string_view name;
    };
    static constexpr Row kNames[] = {
        {VType::Empty, u"Empty"},     {VType::Null, u"Null"},     {VType::Integer, u"Integer"},
        {VType::Long, u"Long"},       {VType::Single, u"Single"}, {VType::Double, u"Double"},
        {VType::Date, u"Date"},       {VType::String, u"String"}, {VType::Boolean, u"Boolean"},
        {VType::Array, u"Variant()"}, {VType::Byte, u"Byte"},
    };
    // Objects are named by their class and so have no row in the table; a type without a row falls
    // through to "Unknown".
    if (a[0].type == VType::Object) return Value::String(ClassNameOf(a[0]));
    for (const Row& row : kNames) {
        if (row.type == a[0].type) return Value::String(std::u16string(row.name));
    }
    return Value::String(u"Unknown");
}

Value VarType(BuiltinContext&, const Args& a) {
    // An array is vbArray with its elements' type: always Variant here.
    if (a[0].type == VType::Array) return Value::Integer(0x2000 | int(VType::Array));
    // The enumerators' own numbers reach the script, so VType has to stay in step with vbEmpty,
    // vbNull and the other VarType constants in kConstants.
    return Value::Integer(int(a[0].type));
}

Value Array(BuiltinContext&, const Args& a) {
    Value r;
    r.type = VType::Array;
    r.arr = std::make_unique<ArrayData>();
    // One dimension from 0 with as many places as arguments. Array() gives a count of 0, for which
    // UBound answers 0 + 0 - 1 = -1.
    r.arr->bounds.push_back({0, int64_t(a.size())});
    for (size_t k = 0; k < a.size(); ++k) {
        // The table allows Array zero arguments, so callBuiltin lets a left-out one through and it
        // has to be refused here.
        if (!a.has(k)) BuiltinFail(450);
        // The depth is one more than that of the deepest array held. It has to be kept right here
        // because the elements are added without going through the evaluator's Store.
        if (a[k].type == VType::Array) r.arr->depth = std::max(r.arr->depth, a[k].arr->depth + 1);
        r.arr->elements.push_back(a[k]);
    }
    // The same limit as kMaxArrayNesting in the evaluator; the two have to change together, since
    // copying and freeing nested arrays recurses.
    if (r.arr->depth > 64) BuiltinFail(28);
    return r;
}

// Does the work of both UBound and LBound. The dimension counts from 1 and defaults to 1.
Value Bound(const Args& a, bool upper) {
    if (a[0].type != VType::Array) BuiltinFail(13);
    const ArrayData& array = *a[0].arr;
    const int64_t dim = a.has(1) ? ToLong(a[1]) : 1;
    // An array that has no dimensions yet has empty bounds, so even dimension 1 gives error 9 for
    // it.
    if (dim < 1 || size_t(dim) > array.bounds.size()) BuiltinFail(9);
    const ArrayBound& b = array.bounds[size_t(dim - 1)];
    // The upper bound is inclusive: lower 0 with count 5 gives 4.
    return Value::Long(upper ? b.lower + b.count - 1 : b.lower);
}

Value UBound(BuiltinContext&, const Args& a) { return Bound(a, true); }
Value LBound(BuiltinContext&, const Args& a) { return Bound(a, false); }

Value MsgBox(BuiltinContext& c, const Args& a) {
    // A Null prompt shows as empty text and does not go through ToText; the title has no such
    // exception.
    const std::u16string text = IsNullValue(a[0]) ? std::u16string() : ToText(a[0]);
    const int64_t buttons = a.has(1) ? ToLong(a[1]) : 0;
    const std::u16string title = a.has(2) ? ToText(a[2]) : std::u16string(u"VBScript");
    return Value::Integer(c.messageBox(text, title, uint32_t(buttons)));
}

Value InputBox(BuiltinContext& c, const Args& a) {
    const std::u16string prompt = ToText(a[0]);
    const std::u16string title = a.has(1) ? ToText(a[1]) : std::u16string(u"VBScript");
    const std::u16string initial = a.has(2) ? ToText(a[2]) : std::u16string();
    return Value::String(c.inputBox(prompt, title, initial));
}

// Only the classes the process itself registered: nothing is loaded from outside. A class that
// is known but not creatable fails like an unknown one.
Value CreateObject(BuiltinContext&, const Args& a) {
    const std::u16string progId = ToText(a[0]);
    plat::aut::ClassRegistry& registry = plat::aut::ClassRegistry::Instance();
    plat::aut::Guid clsid{};
    plat::aut::Ref<plat::aut::DispatchObject> object;
    // Drops whatever an earlier call left behind, so that a record taken below can only come from
    // this attempt.
    plat::aut::ErrorRecord::Clear();
    // The steps run from left to right and stop at the first failure, so a name that is not the
    // process's own never reaches the lookup.
    if (plat::aut::ClassRegistry::IsOwnProgId(progId) &&
        plat::aut::Succeeded(registry.CLSIDFromProgID(progId, clsid)) &&
        plat::aut::Succeeded(registry.CreateInstance(clsid, object)) && object) {
        Value r = Value::Nothing();
        r.obj = std::move(object);
        return r;
    }
    ScriptError error = MakeRuntimeError(429);
    // Error 429 keeps its standard text and source except where the record has something to put in
    // their place; empty fields do not overwrite them.
    if (std::optional<plat::aut::ErrorRecord> record = plat::aut::ErrorRecord::Take()) {
        if (!record->description.empty()) error.description = record->description;
        if (!record->source.empty()) error.source = record->source;
    }
    throw error;
}

// Each row gives the name, the least and the greatest argument count, and the function.
// callBuiltin checks the counts before the call, so a function may read its required arguments
// without testing for them.
constexpr Builtin kInspection[] = {
    {u"isempty", 1, 1, IsEmpty},     {u"isnull", 1, 1, IsNull},
    {u"isnumeric", 1, 1, IsNumeric}, {u"isarray", 1, 1, IsArray},
    {u"isobject", 1, 1, IsObject},   {u"isdate", 1, 1, IsDate},
    {u"typename", 1, 1, TypeName},   {u"vartype", 1, 1, VarType},
    {u"array", 0, 255, Array},       {u"ubound", 1, 2, UBound},
    {u"lbound", 1, 2, LBound},       {u"msgbox", 1, 5, MsgBox},
    {u"inputbox", 1, 7, InputBox},   {u"createobject", 1, 2, CreateObject},
};

// With the number as a template argument each value gets a function of its own, which fits the
// plain pointer in BuiltinConstant::make.
template <int64_t N>
Value Number() {
    return Value::Whole(N);
}
// A string literal cannot be a template argument, so the texts below are named arrays.
template <const char16_t* kText>
Value Text() {
    return Value::String(kText);
}
constexpr char16_t kCrLf[] = u"\r\n";
constexpr char16_t kCr[] = u"\r";
constexpr char16_t kLf[] = u"\n";
constexpr char16_t kTab[] = u"\t";
constexpr char16_t kEmpty[] = u"";
// Text would stop at the first zero and give an empty string; the count of 1 keeps the zero
// character as content.
Value NullChar() { return Value::String(std::u16string(1, u'\0')); }

constexpr BuiltinConstant kConstants[] = {
    {u"vbcrlf", Text<kCrLf>},
    {u"vbcr", Text<kCr>},
    {u"vblf", Text<kLf>},
    {u"vbtab", Text<kTab>},
    {u"vbnewline", Text<kCrLf>},
    {u"vbnullstring", Text<kEmpty>},
    {u"vbnullchar", NullChar},
    // MsgBox buttons, icons and defaults.
    {u"vbokonly", Number<0>},
    {u"vbokcancel", Number<1>},
    {u"vbabortretryignore", Number<2>},
    {u"vbyesnocancel", Number<3>},
    {u"vbyesno", Number<4>},
    {u"vbretrycancel", Number<5>},
    {u"vbcritical", Number<16>},
    {u"vbquestion", Number<32>},
    {u"vbexclamation", Number<48>},
    {u"vbinformation", Number<64>},
    {u"vbdefaultbutton1", Number<0>},
    {u"vbdefaultbutton2", Number<256>},
    {u"vbdefaultbutton3", Number<512>},
    {u"vbdefaultbutton4", Number<768>},
    {u"vbapplicationmodal", Number<0>},
    {u"vbsystemmodal", Number<4096>},
    // MsgBox results.
    {u"vbok", Number<1>},
    {u"vbcancel", Number<2>},
    {u"vbabort", Number<3>},
    {u"vbretry", Number<4>},
    {u"vbignore", Number<5>},
    {u"vbyes", Number<6>},
    {u"vbno", Number<7>},
    {u"vbbinarycompare", Number<0>},
    {u"vbtextcompare", Number<1>},
    // VarType.
    {u"vbempty", Number<0>},
    {u"vbnull", Number<1>},
    {u"vbinteger", Number<2>},
    {u"vblong", Number<3>},
    {u"vbsingle", Number<4>},
    {u"vbdouble", Number<5>},
    {u"vbcurrency", Number<6>},
    {u"vbdate", Number<7>},
    {u"vbstring", Number<8>},
    {u"vbobject", Number<9>},
    {u"vberror", Number<10>},
    {u"vbboolean", Number<11>},
    {u"vbvariant", Number<12>},
    {u"vbdataobject", Number<13>},
    {u"vbdecimal", Number<14>},
    {u"vbbyte", Number<17>},
    {u"vbarray", Number<8192>},
    // Days of the week and the tristate of FormatNumber.
    {u"vbusesystemdayofweek", Number<0>},
    {u"vbsunday", Number<1>},
    {u"vbmonday", Number<2>},
    {u"vbtuesday", Number<3>},
    {u"vbwednesday", Number<4>},
    {u"vbthursday", Number<5>},
    {u"vbfriday", Number<6>},
    {u"vbsaturday", Number<7>},
    {u"vbtrue", Number<-1>},
    {u"vbfalse", Number<0>},
    {u"vbusedefault", Number<-2>},
};

}  // namespace

std::span<const Builtin> InspectionBuiltins() { return kInspection; }

// The name must already be lower case, since the comparison is exact.
const Builtin* FindBuiltin(std::u16string_view folded) {
    // Built once, on the first call. The keys and pointers refer into the families' tables, which
    // therefore have to live as long as the program. With emplace the first entry of a name wins,
    // so the order of the families decides between duplicates.
    static const std::unordered_map<std::u16string_view, const Builtin*> kIndex = [] {
        std::unordered_map<std::u16string_view, const Builtin*> index;
        for (auto family : {StringBuiltins(), NumberBuiltins(), DateBuiltins(), InspectionBuiltins()}) {
            for (const Builtin& b : family) index.emplace(b.name, &b);
        }
        return index;
    }();
    const auto it = kIndex.find(folded);
    return it == kIndex.end() ? nullptr : it->second;
}

const BuiltinConstant* FindConstant(std::u16string_view folded) {
    static const std::unordered_map<std::u16string_view, const BuiltinConstant*> kIndex = [] {
        std::unordered_map<std::u16string_view, const BuiltinConstant*> index;
        for (const BuiltinConstant& c : kConstants) index.emplace(c.name, &c);
        return index;
    }();
    const auto it = kIndex.find(folded);
    return it == kIndex.end() ? nullptr : it->second;
}

bool IsNullValue(const Value& v) { return v.type == VType::Null; }

char16_t FoldChar(char16_t c) {
    // Capitals lie 32 below their small letters in both ranges: 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign and has no case.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 32);
    return c;
}

char16_t UpperChar(char16_t c) {
    // The inverse of FoldChar, with the division sign 0xF7 left out. 0xFF also stays, because its
    // capital lies outside Latin-1.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return char16_t(c - 32);
    return c;
}

bool TextCompareOf(const BuiltinArgs& args, size_t k) {
    // A left-out argument means binary comparison.
    if (!args.has(k)) return false;
    const int64_t mode = ToLong(args[k]);
    if (mode != 0 && mode != 1) BuiltinFail(5);
    return mode == 1;
}

}  // namespace plat::vbs
