// Developer driver of the automation layer: conversions, the file writer, the value records and
// the marshalling test object, from the shell.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/ComFileWriter.h"
#include "automation/ComMarshalTest.h"
#include "automation/ComTables.h"
#include "automation/ComValueClasses.h"
#include "automation/CreatorImpl.h"
#include "automation/FileWriterImpl.h"
#include "automation/MarshalTestImpl.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorRecord.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "platform/automation/bus/Server.h"

namespace {

using plat::aut::Variant;
using plat::aut::VarType;

// Pairs the type word accepted by "coerce" with the variant type it stands for. The same word is
// printed back in front of a converted value.
struct TypeName {
    const char* name;
    VarType type;
};
// Target types that "coerce" can ask for; a word not listed here ends in the usage text. A new
// entry also needs a look at the printing switch in Coerce, whose default branch reads the result
// as an integer.
constexpr TypeName kTypes[] = {
    {"i2", plat::aut::VT_I2},   {"i4", plat::aut::VT_I4},     {"i8", plat::aut::VT_I8},
    {"ui2", plat::aut::VT_UI2}, {"ui4", plat::aut::VT_UI4},   {"r4", plat::aut::VT_R4},
    {"r8", plat::aut::VT_R8},   {"bool", plat::aut::VT_BOOL}, {"bstr", plat::aut::VT_BSTR}};

// Prints to stderr, so stdout carries results only, and returns 2 so that a caller can write
// "return Usage()" and pass the exit status on. Status 2 therefore marks a command line that could
// not be used.
int Usage() {
    std::fputs(
        "usage: aut_probe coerce TYPE LITERAL   (TYPE: i2 i4 i8 ui2 ui4 r4 r8 bool bstr; LITERAL: i2:N i4:N "
        "i8:N "
        "r8:X s:TEXT bool:true|false empty null)\n"
        "       aut_probe writer PATH COUNT [utf16]\n"
        "       aut_probe records\n"
        "       aut_probe members CLASS\n"
        "       aut_probe dispid CLASS NAME\n"
        "       aut_probe [--trace] [--stopped] invoke CLASS CALL...   (CALL: get NAME | put NAME LITERAL | "
        "call NAME LITERAL... ;\n"
        "         LITERAL also missing, arr:[LITERAL,...], obj:CLASS)\n"
        "       aut_probe marshal\n"
        "       aut_probe serve   (the automation server on the session bus, without a window)\n",
        stderr);
    return 2;
}

// On a match, rest receives what follows the prefix; otherwise rest is left alone, which lets
// ParseLiteral try one prefix after another with the same string. A text shorter than the prefix
// compares unequal, so it needs no length check of its own.
bool StartsWith(const std::string& text, const char* prefix, std::string& rest) {
    const size_t n = std::strlen(prefix);
    if (text.compare(0, n, prefix) != 0) return false;
    rest = text.substr(n);
    return true;
}

// Turns a typed literal into a Variant: the whole words are tried first, then the prefixes.
// "i4:12" leaves rest as "12" and gives an I4 of 12. "s:" alone gives an empty string value, which
// is not the same as the literal "empty". On an unknown form the result is false and out keeps its
// old value.
bool ParseLiteral(const std::string& literal, Variant& out) {
    std::string rest;
    if (literal == "empty")
        out = Variant();
    else if (literal == "null")
        out = Variant::Null();
    else if (literal == "bool:true")
        out = Variant::Bool(true);
    else if (literal == "bool:false")
        out = Variant::Bool(false);
    else if (StartsWith(literal, "i2:", rest))
        out = Variant::I2(int16_t(std::strtol(rest.c_str(), nullptr, 10)));
    else if (StartsWith(literal, "i4:", rest))
        out = Variant::I4(int32_t(std::strtol(rest.c_str(), nullptr, 10)));
    else if (StartsWith(literal, "i8:", rest))
        out = Variant::I8(std::strtoll(rest.c_str(), nullptr, 10));
    else if (StartsWith(literal, "r8:", rest))
        out = Variant::R8(std::strtod(rest.c_str(), nullptr));
    else if (StartsWith(literal, "s:", rest))
        out = Variant::Bstr(Orvik::fromUtf8(rest));
    else
        return false;
    return true;
}

// Parses the literal to its own natural type first and only then lets changeType convert it, so
// the outcome shows the layer's conversion and not the parser's. "coerce i2 s:12" hands a string
// value and VT_I2 to changeType.
int Coerce(const std::string& typeName, const std::string& literal) {
    const TypeName* type = nullptr;
    for (const TypeName& t : kTypes) {
        if (typeName == t.name) type = &t;
    }
    Variant value;
    // The type is tested before the literal is parsed; either one failing gives the usage text and
    // status 2.
    if (!type || !ParseLiteral(literal, value)) return Usage();
    Variant out;
    const plat::aut::HRESULT hr = plat::aut::changeType(value, type->type, out);
    // A refused conversion is a result to be shown, not a failure of the probe, so the code goes
    // to stdout and the exit status stays 0.
    if (plat::aut::Failed(hr)) {
        std::printf("error 0x%08X\n", unsigned(hr));
        return 0;
    }
    // The printed form follows the type that out really has, while the label is the type word that
    // was asked for.
    switch (out.Type()) {
        case plat::aut::VT_R4:
        case plat::aut::VT_R8:
            std::printf("%s %g\n", type->name, out.RealValue());
            break;
        case plat::aut::VT_BSTR:
            std::printf("%s %s\n", type->name, Orvik::toUtf8(out.Text()).c_str());
            break;
        // Integer targets of every width and bool end here, all read through IntValue and printed
        // as 64-bit numbers.
        default:
            std::printf("%s %" PRId64 "\n", type->name, out.IntValue());
            break;
    }
    return 0;
}

// Runs one writer through create, write and close in that order. The text returned by CreateFile
// is kept and printed last, so the output line appears after the writer has been closed.
int Writer(const std::string& path, const std::string& count, bool utf16) {
    vna::FileWriterImpl writer;
    const std::u16string made = writer.CreateFile(Orvik::fromUtf8(path).c_str(), utf16);
    writer.WriteLines(int32_t(std::strtol(count.c_str(), nullptr, 10)));
    writer.Close(false);
    std::printf("%s\n", Orvik::toUtf8(made).c_str());
    return 0;
}

// One record as "Kind Field=value ...".
class Fields {
public:
    // The kind opens the line without a space before it; each later field brings its own leading
    // space. The calls return the object itself, so a chain on a temporary works as long as it
    // ends with Print in the same statement.
    explicit Fields(const char* kind) : m_line(kind) {}
    // Takes 64 bits so that the narrower integer fields and the time stamps share one path without
    // loss.
    Fields& Int(const char* name, int64_t v) { return Add(name, std::to_string(v)); }
    // "%g" keeps six significant digits and drops trailing zeros: 0.5 prints as 0.5 and 1234567 as
    // 1.23457e+06. Two values that differ only beyond that print alike.
    Fields& Real(const char* name, double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", v);
        return Add(name, text);
    }
    Fields& Bool(const char* name, bool v) { return Add(name, v ? "1" : "0"); }
    // The quotes keep an empty text visible, as in Name="", and show where a text with spaces
    // ends.
    Fields& Text(const char* name, const std::u16string& v) {
        std::string text("\"");
        text += Orvik::toUtf8(v);
        text += '"';
        return Add(name, text);
    }
    // Shows only the number of elements, in brackets to set it apart from an integer field: an
    // empty list gives Values=[0], where an integer zero gives Color=0.
    Fields& List(const char* name, size_t size) {
        // Texts here are built by appending: g++ 12 at -O3 warns falsely of an overlap in
        // "literal" + std::string.
        std::string text("[");
        text += std::to_string(size);
        text += ']';
        return Add(name, text);
    }
    // Tells whether a sub-object exists, never its address, which would differ from run to run and
    // spoil a comparison of two outputs.
    Fields& Owned(const char* name, const void* p) { return Add(name, p ? "set" : "null"); }
    void Print() const { std::printf("%s\n", m_line.c_str()); }

private:
    // The one place where the line grows. Fields("XYValue").Real("X", 0).Real("Y", 0) builds
    // "XYValue X=0 Y=0"; fields appear in the order of the calls.
    Fields& Add(const char* name, const std::string& value) {
        m_line += std::string(" ") + name + "=" + value;
        return *this;
    }
    std::string m_line;
};

// Creates each record through the creator and prints it untouched, so the output is the set of
// default values a new record starts with. A changed default in a record class shows up as a
// changed line here.
int Records() {
    vna::CreatorImpl creator;
    // In the creator's slot order.
    const std::function<void()> kinds[] = {
        [&] {
            // The creator hands out a raw pointer; the unique_ptr takes it over and deletes the
            // record when the closure ends. The same holds for the records below.
            std::unique_ptr<vna::GraphData> r(creator.CreateGraphData());
            Fields("GraphData")
                .Text("Title", r->Title)
                .Int("Type", r->Type)
                .Bool("ShowValues", r->ShowValues)
                .Bool("HorizontalXAxis", r->HorizontalXAxis)
                .Owned("XAxis", r->XAxis.get())
                .Owned("YAxis", r->YAxis.get())
                .List("XYGraphData", r->XYGraphData.size())
                .Owned("SingleBarData", r->SingleBarData.get())
                .List("MultiBarData", r->MultiBarData.size())
                .Print();
        },
        [&] {
            std::unique_ptr<vna::DecoratedValue> r(creator.CreateDecoratedValue());
            Fields("DecoratedValue").Text("StringValue", r->StringValue).Int("Count", r->Count).Print();
        },
        [&] {
            std::unique_ptr<vna::FindMatchInfo> r(creator.CreateFindMatchInfo());
            Fields("FindMatchInfo")
                .Text("Match", r->Match)
                .Real("DoubleValue", r->DoubleValue)
                .Int("TimeStamp", r->TimeStamp)
                .Int("Line", r->Line)
                .Int("Offset", r->Offset)
                .Int("IntValue", r->IntValue)
                .Int("PatternIndex", r->PatternIndex)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::OutputValue> r(creator.CreateOutputValue());
            Fields("OutputValue")
                .Text("Name", r->Name)
                .Text("Value", r->Value)
                .Int("Type", r->Type)
                .Bool("ShowIcon", r->ShowIcon)
                .Int("Align", r->Align)
                .Int("Line", r->Line)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::ColorInfo> r(creator.CreateColorInfo());
            Fields("ColorInfo")
                .Int("BackColor", r->BackColor)
                .Int("ForeColor", r->ForeColor)
                .Int("Offset", r->Offset)
                .Int("Length", r->Length)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::LineFormatInfo> r(creator.CreateLineFormatInfo());
            Fields("LineFormatInfo").Text("Content", r->Content).List("Colors", r->Colors.size()).Print();
        },
        [&] {
            std::unique_ptr<vna::XYRow> r(creator.CreateXYRow());
            Fields("XYRow")
                .List("Values", r->Values.size())
                .Int("Color", r->Color)
                .Text("Name", r->Name)
                .Real("Factor", r->Factor)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::XYValue> r(creator.CreateXYValue());
            Fields("XYValue").Real("X", r->X).Real("Y", r->Y).Print();
        },
        [&] {
            std::unique_ptr<vna::SingleBarRow> r(creator.CreateSingleBarRow());
            Fields("SingleBarRow").List("Values", r->Values.size()).Print();
        },
        [&] {
            std::unique_ptr<vna::Axis> r(creator.CreateAxis());
            Fields("Axis")
                .Text("Label", r->Label)
                .Bool("AutoMax", r->AutoMax)
                .Bool("AutoMin", r->AutoMin)
                .Real("Min", r->Min)
                .Real("Max", r->Max)
                .Bool("ShowScalings", r->ShowScalings)
                .List("RowLabels", r->RowLabels.size())
                .Print();
        },
        [&] {
            std::unique_ptr<vna::MultiBarRow> r(creator.CreateMultiBarRow());
            Fields("MultiBarRow")
                .List("Values", r->Values.size())
                .Int("Color", r->Color)
                .Text("Name", r->Name)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::SingleBarValue> r(creator.CreateSingleBarValue());
            Fields("SingleBarValue")
                .Real("Value", r->Value)
                .Text("Label", r->Label)
                .Int("Color", r->Color)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::Modification> r(creator.CreateModification());
            Fields("Modification")
                .Int("StartLine", r->StartLine)
                .Int("EndLine", r->EndLine)
                .List("Lines", r->Lines.size())
                .Print();
        },
        [&] {
            std::unique_ptr<vna::FilterSetting> r(creator.CreateFilterSetting());
            Fields("FilterSetting")
                .Text("Expression", r->Expression)
                .Int("Type", r->Type)
                .Bool("MatchCase", r->MatchCase)
                .Print();
        },
        [&] {
            std::unique_ptr<vna::FindInFileMatchInfo> r(creator.CreateFindInFileMatchInfo());
            Fields("FindInFileMatchInfo").Text("File", r->File).Int("Line", r->Line).Print();
        },
        [&] {
            std::unique_ptr<vna::SourceInfo> r(creator.CreateSourceInfo());
            Fields("SourceInfo").Text("ViewID", r->ViewID).Int("Line", r->Line).Print();
        },
    };
    // The array above only holds the closures; the records are created here, one at a time, each
    // gone before the next is made.
    for (const auto& kind : kinds) kind();
    return 0;
}

// Checks that values survive a trip through the marshalling test object. One object serves all the
// checks, and each check writes and reads only the members of its own property, so a failing one
// does not disturb the next.
int Marshal() {
    vna::MarshalTestImpl m;
    // Characters beyond the 16-bit range take two UTF-16 units each: U+1D11E is stored as D834
    // DD1E. The string has five characters but seven units, so code that counts characters where
    // it needs units would cut it short.
    const std::u16string astral = u"Z\U0001D11E\U0001F600 \u00e4";
    // The empty string stands between two others so that an array handler that stops at, or drops,
    // an empty element is noticed. U+10000 is the lowest code point that needs a surrogate pair.
    const std::vector<std::u16string> texts = {astral, u"", u"\U00010000"};
    // A name to print and a check that returns true when all values read back equal the ones
    // stored.
    struct Member {
        const char* name;
        std::function<bool()> check;
    };
    // Each value goes in one way and is read back the other; the second store replaces the first.
    const Member members[] = {
        {"IntValue",
         [&] {
             // A scalar is stored once and read twice, by the return function and by the property
             // getter; both must agree with the stored value.
             m.setIntValue(-7);
             return m.IntRetFunction() == -7 && m.getIntValue() == -7;
         }},
        {"IntValueArray",
         [&] {
             // The array comes in by the input function and is read by the getter, then replaced
             // by the setter and read by the return function. This covers all four routes with two
             // stores.
             m.IntArrayInputFunction({1, -2, 3});
             const bool in = m.getIntValueArray() == std::vector<int32_t>{1, -2, 3};
             // A shorter array replaces a longer one, so elements left over from the first store
             // would make the comparison fail. INT32_MIN also tests the end of the range.
             m.setIntValueArray({INT32_MIN});
             return in && m.IntArrayRetFunction() == std::vector<int32_t>{INT32_MIN};
         }},
        {"BoolValue",
         [&] {
             m.setBoolValue(true);
             return m.BoolRetFunction() && m.getBoolValue();
         }},
        {"BoolValueArray",
         [&] {
             // The elements of a boolean array are bytes holding 1 or 0, not bool, which also
             // avoids the packed std::vector<bool>.
             m.BoolArrayInputFunction({1, 0, 1});
             const bool in = m.getBoolValueArray() == std::vector<uint8_t>{1, 0, 1};
             m.setBoolValueArray({0});
             return in && m.BoolArrayRetFunction() == std::vector<uint8_t>{0};
         }},
        {"Int64Value",
         [&] {
             // A value near the lower end of the range needs all 64 bits; a path that narrows to
             // 32 bits would bring back 1 instead.
             m.setInt64Value(INT64_MIN + 1);
             return m.Int64RetFunction() == INT64_MIN + 1 && m.getInt64Value() == INT64_MIN + 1;
         }},
        {"Int64ValueArray",
         [&] {
             m.Int64ArrayInputFunction({INT64_MAX, 0});
             const bool in = m.getInt64ValueArray() == std::vector<int64_t>{INT64_MAX, 0};
             // An empty array must replace the two elements stored before it. A setter that took
             // "empty" for "nothing to do" would leave them in place and the check would print
             // "differs".
             m.setInt64ValueArray({});
             return in && m.Int64ArrayRetFunction().empty();
         }},
        {"StringValue",
         [&] {
             // The input function takes a pointer without a length, so the text must not contain a
             // zero unit. The setter used next takes a string literal.
             m.StringInputFunction(astral.c_str());
             const bool in = m.getStringValue() == astral;
             // U+10FFFF is the highest code point, stored as DBFF DFFF, the last possible
             // surrogate pair.
             m.setStringValue(u"\U0010FFFF");
             return in && m.StringRetFunction() == u"\U0010FFFF";
         }},
        {"StringValueArray",
         [&] {
             m.StringArrayInputFunction(texts);
             const bool in = m.getStringValueArray() == texts;
             m.setStringValueArray({});
             return in && m.StringArrayRetFunction().empty();
         }},
        {"DoubleValue",
         [&] {
             // Comparing doubles with == is right here: -0.1 is only stored and read back, never
             // computed with, so the bits must be the same.
             m.setDoubleValue(-0.1);
             return m.DoubleRetFunction() == -0.1 && m.getDoubleValue() == -0.1;
         }},
        {"DoubleValueArray",
         [&] {
             // 1e300 lies far outside the range of a float, so a path that narrows to single
             // precision cannot return it.
             m.DoubleArrayInputFunction({1e300, -2.5});
             const bool in = m.getDoubleValueArray() == std::vector<double>{1e300, -2.5};
             m.setDoubleValueArray({0.5});
             return in && m.DoubleArrayRetFunction() == std::vector<double>{0.5};
         }},
        {"UIntValue",
         [&] {
             // All bits set: a path that goes through a signed 32-bit integer and then widens it
             // would show -1 in place of 4294967295.
             m.setUIntValue(0xFFFFFFFFu);
             return m.UIntRetFunction() == 0xFFFFFFFFu && m.getUIntValue() == 0xFFFFFFFFu;
         }},
        {"UIntValueArray",
         [&] {
             m.UIntArrayInputFunction({0xFFFFFFFFu, 1});
             const bool in = m.getUIntValueArray() == std::vector<uint32_t>{0xFFFFFFFFu, 1};
             m.setUIntValueArray({2});
             return in && m.UIntArrayRetFunction() == std::vector<uint32_t>{2};
         }},
    };
    // Each check runs as its line is printed, and a "differs" does not stop the rest. The exit
    // status stays 0 either way, so a script has to read the lines.
    for (const Member& member : members)
        std::printf("%s %s\n", member.check() ? "ok" : "differs", member.name);
    // There is no stored value to compare this one with, so the number itself is printed and left
    // to the reader.
    std::printf("EnumRetFunction %d\n", int(m.EnumRetFunction()));
    return 0;
}

// The classes with a member table, and how the probe makes a new object of each.
struct ComClass {
    // The word used on the command line and by kTestProgIds; FindClass compares it exactly, with
    // upper and lower case distinct.
    const char* name;
    // A function rather than a reference, so the table is fetched when a command needs it and not
    // while this array is being set up.
    const plat::aut::MemberTable& (*table)();
    // Null for a class the probe can only describe from its table. It is a plain function pointer,
    // so the lambdas that fill it must not capture anything.
    plat::aut::Ref<plat::aut::DispatchObject> (*make)();
};

// Builds an entry from one name by pasting: GraphData gives the text "GraphData", the table
// function vuna::GraphDataTable and a maker that wraps a new vna::GraphData in
// vuna::CComGraphData. A class whose names do not follow this pattern needs an entry written out,
// as FileWriter and MarshalTest have.
#define VUNA_VALUE_CLASS(Name)                                                                                                             \
    {                                                                                                                                      \
#Name, vuna::Name##Table, [] { return plat::aut::Ref<plat::aut::DispatchObject>(vuna::WrapComObject<vuna::CCom##Name>(new vna::Name())); } \
    }
// Backs "members", "dispid", "invoke", the "obj:" literal and the server's test classes. The first
// four entries have no maker: "members" and "dispid" work on them through the table alone, while
// "invoke" answers with the usage text.
const ComClass kClasses[] = {
    // Their classes come with the frame, the settings and the script host.
    {"Application", vuna::ApplicationTable, nullptr},
    {"View", vuna::ViewTable, nullptr},
    {"Settings", vuna::SettingsTable, nullptr},
    {"ScriptHost", vuna::ScriptHostTable, nullptr},
    {"FileWriter", vuna::FileWriterTable,
     [] {
         return plat::aut::Ref<plat::aut::DispatchObject>(vuna::WrapComObject<vuna::CComFileWriter>(
             static_cast<vna::FileWriter*>(new vna::FileWriterImpl)));
     }},
    VUNA_VALUE_CLASS(GraphData),
    {"MarshalTest", vuna::MarshalTestTable,
     [] {
         return plat::aut::Ref<plat::aut::DispatchObject>(vuna::WrapComObject<vuna::CComMarshalTest>(
             static_cast<vna::MarshalTest*>(new vna::MarshalTestImpl)));
     }},
    VUNA_VALUE_CLASS(DecoratedValue),
    VUNA_VALUE_CLASS(FindMatchInfo),
    VUNA_VALUE_CLASS(OutputValue),
    VUNA_VALUE_CLASS(ColorInfo),
    VUNA_VALUE_CLASS(LineFormatInfo),
    VUNA_VALUE_CLASS(XYRow),
    VUNA_VALUE_CLASS(XYValue),
    VUNA_VALUE_CLASS(SingleBarRow),
    VUNA_VALUE_CLASS(Axis),
    VUNA_VALUE_CLASS(MultiBarRow),
    VUNA_VALUE_CLASS(SingleBarValue),
    VUNA_VALUE_CLASS(Modification),
    VUNA_VALUE_CLASS(FilterSetting),
    VUNA_VALUE_CLASS(FindInFileMatchInfo),
    VUNA_VALUE_CLASS(SourceInfo),
};
#undef VUNA_VALUE_CLASS

// Returns a pointer into the static array, or null for an unknown name. The entry lives as long as
// the program, so the pointer may be kept, as the factories in Serve do.
const ComClass* FindClass(const std::string& name) {
    for (const ComClass& c : kClasses) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// Names a parameter or result type in the style of an interface definition. Whatever is not listed
// comes out as "void", which is also how a member without a result is shown.
const char* TypeText(plat::aut::ParamType type) {
    switch (type) {
        case plat::aut::ParamType::Long:
            return "long";
        case plat::aut::ParamType::Double:
            return "double";
        case plat::aut::ParamType::Bstr:
            return "BSTR";
        case plat::aut::ParamType::Variant:
            return "VARIANT";
        case plat::aut::ParamType::Dispatch:
            return "IDispatch*";
        case plat::aut::ParamType::Unknown:
            return "IUnknown*";
        case plat::aut::ParamType::VariantArray:
            return "SAFEARRAY(VARIANT)";
        default:
            return "void";
    }
}

// Property access kinds get their own words; any other kind counts as a method.
const char* KindText(uint8_t kind) {
    switch (kind) {
        case plat::aut::kGet:
            return "get";
        case plat::aut::kPut:
            return "put";
        case plat::aut::kPutRef:
            return "putref";
        default:
            return "method";
    }
}

// Lists the interface name with its entry count, then one line per table entry. It reads the table
// only and makes no object, so it also works for classes without a maker.
int Members(const std::string& name) {
    const ComClass* c = FindClass(name);
    if (!c) return Usage();
    const plat::aut::MemberTable& table = c->table();
    std::printf("%s %zu\n", Orvik::toUtf8(table.interfaceName).c_str(), table.members.size());
    for (const plat::aut::MemberInfo& m : table.members) {
        std::string params;
        for (const plat::aut::ParamInfo& p : m.params) {
            if (!params.empty()) params += ", ";
            // A parameter without a name shows its type alone. One named "count" of type Long with
            // a default of 5 comes out as "count long=5", the default being added by the switch
            // below.
            params += p.name.empty() ? TypeText(p.type) : Orvik::toUtf8(p.name) + " " + TypeText(p.type);
            switch (p.defaultValue.kind) {
                case plat::aut::ParamDefault::Long:
                    params += '=';
                    params += std::to_string(p.defaultValue.longValue);
                    break;
                case plat::aut::ParamDefault::Double:
                    params += '=';
                    // std::to_string writes six decimals, so a default of 0.5 reads =0.500000,
                    // unlike the "%g" form used for values elsewhere.
                    params += std::to_string(p.defaultValue.doubleValue);
                    break;
                case plat::aut::ParamDefault::Bstr:
                    params += "=\"" + Orvik::toUtf8(p.defaultValue.text) + "\"";
                    break;
                // An optional parameter that has no value of its own: the word tells it apart from
                // a required one, which gets no "=" at all.
                case plat::aut::ParamDefault::Missing:
                    params += "=missing";
                    break;
                default:
                    break;
            }
        }
        std::printf("%d %s %s(%s) -> %s\n", int(m.dispid), KindText(m.kind), Orvik::toUtf8(m.name).c_str(),
                    params.c_str(), TypeText(m.result));
    }
    return 0;
}

// Folds only the letters A to Z, by adding 32 ('A' 65 becomes 'a' 97), so the result does not
// depend on the locale. std::equal gets both ends of both ranges, so texts of different length
// never match.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return (x >= u'A' && x <= u'Z' ? x + 32 : x) == (y >= u'A' && y <= u'Z' ? y + 32 : y);
    });
}

// Looks a member name up and prints the id with the name as the table spells it, whatever case was
// typed. An unknown class gives the usage text; an unknown member prints an error code with status
// 0.
int DispId(const std::string& className, const std::string& name) {
    const ComClass* c = FindClass(className);
    if (!c) return Usage();
    const std::u16string wanted = Orvik::fromUtf8(name);
    const plat::aut::MemberTable& table = c->table();
    plat::aut::DispId id = 0;
    // Starts as "unknown name", so a table search that finds nothing falls through to the error
    // output without a flag of its own.
    plat::aut::HRESULT hr = plat::aut::DISP_E_UNKNOWNNAME;
    if (c->make) {
        // Asks a real object where there is one, so that the class's own look-up is what gets
        // tested. The object is needed for this one call only.
        hr = c->make()->getIDsOfNames(wanted, id);
    } else {
        // No class yet: the table alone, as the look-up reads it.
        for (const plat::aut::MemberInfo& m : table.members) {
            if (EqualsNoCase(m.name, wanted)) {
                id = m.dispid;
                hr = plat::aut::S_OK;
                break;
            }
        }
    }
    if (plat::aut::Failed(hr)) {
        std::printf("error 0x%08X\n", unsigned(hr));
        return 0;
    }
    // Goes back from the id to the table to get the declared spelling. If several entries carry
    // the same id, the first is shown.
    for (const plat::aut::MemberInfo& m : table.members) {
        if (m.dispid == id) {
            std::printf("%d %s\n", int(id), Orvik::toUtf8(m.name).c_str());
            break;
        }
    }
    return 0;
}

// The literals of "coerce" and those only a call takes.
bool ParseCallLiteral(const std::string& literal, Variant& out) {
    std::string rest;
    if (literal == "missing") {
        out = Variant::Missing();
        return true;
    }
    if (StartsWith(literal, "obj:", rest)) {
        const ComClass* c = FindClass(rest);
        if (!c) return false;
        out = Variant::Dispatch(c->make().get());
        return true;
    }
    if (StartsWith(literal, "arr:[", rest)) {
        // The closing bracket is required. "arr:[]" leaves "]" here, then an empty text, and so
        // becomes an array of no elements.
        if (rest.empty() || rest.back() != ']') return false;
        rest.pop_back();
        std::vector<Variant> elements;
        size_t begin = 0;
        while (begin < rest.size()) {
            // Without a further comma, find returns npos and min turns that into the end of the
            // text. For "i4:1,s:a" the first pass takes positions 0 to 3, begin moves to 5, the
            // second takes "s:a", and begin becomes 9, past the size of 8, which ends the loop.
            const size_t end = std::min(rest.find(',', begin), rest.size());
            Variant element;
            // One bad element rejects the whole array; out has not been touched by then.
            if (!ParseCallLiteral(rest.substr(begin, end - begin), element)) return false;
            elements.push_back(std::move(element));
            begin = end + 1;
        }
        out = Variant::Array(plat::aut::SafeArray::FromVariants(std::move(elements)));
        return true;
    }
    return ParseLiteral(literal, out);
}

// Writes a value so that its kind stays visible: strings in quotes, arrays in brackets, objects by
// interface name. Arrays recurse, so an array inside an array prints nested.
std::string ValueText(const Variant& v) {
    // Arrays are dealt with before the switch, which knows only single values.
    if (v.IsArray()) {
        const plat::aut::SafeArray* array = v.ArrayValue();
        if (!array) return "no array";
        std::string text = "[";
        // The text starts as "[", so a size above 1 means an element is already there and a comma
        // is due: elements 1 and 2 give "[1, 2]".
        for (const Variant& e : array->Elements()) text += (text.size() > 1 ? ", " : "") + ValueText(e);
        return text + "]";
    }
    char buffer[64];
    switch (v.Type()) {
        case plat::aut::VT_EMPTY:
            return "empty";
        case plat::aut::VT_NULL:
            return "null";
        case plat::aut::VT_R4:
        case plat::aut::VT_R8:
            std::snprintf(buffer, sizeof buffer, "%g", v.RealValue());
            return buffer;
        case plat::aut::VT_BSTR:
            return "\"" + Orvik::toUtf8(v.Text()) + "\"";
        case plat::aut::VT_DISPATCH:
            // An object value may hold a null pointer, so it is tested before its table is asked
            // for the interface name.
            return v.Object() ? "obj:" + Orvik::toUtf8(v.Object()->Table().interfaceName) : "nothing";
        // Integers, booleans and whatever else has no case above are shown as a number.
        default:
            return std::to_string(v.IntValue());
    }
}

// The message part of each new line of the debug log's file.
void PrintTraces(const std::string& path, size_t& seen) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    // Only lines that end in a newline are taken. A tail still being written stays behind seen and
    // is printed by a later call once it is complete.
    for (size_t begin = seen, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        std::string line = text.substr(begin, end - begin);
        // Cuts everything up to and including the level word, then the padding: "x none   Get" has
        // the match at 1, loses 1 + 6 characters and then two spaces, and leaves "Get". A line
        // without that word is printed whole.
        const size_t level = line.find(" none ");
        if (level != std::string::npos) {
            line.erase(0, level + 6);
            line.erase(0, line.find_first_not_of(' '));
        }
        std::printf("trace: %s\n", line.c_str());
        seen = end + 1;
    }
}

// Makes one object and runs the listed calls on it in turn, so a "get" sees what an earlier "put"
// stored. A call that fails prints its error and the next one still runs; only a malformed command
// line changes the status.
int Invoke(const std::vector<std::string>& args, size_t first, bool trace) {
    if (first >= args.size()) return Usage();
    const ComClass* c = FindClass(args[first]);
    if (!c || !c->make) return Usage();
    std::string tracePath;
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    size_t seen = 0;
    if (trace) {
        // The process id in the name keeps probes that run at the same time from sharing a log
        // file.
        tracePath =
            (std::filesystem::temp_directory_path() / ("aut_probe-" + std::to_string(getpid()) + ".log"))
                .string();
        log.setLevel(Orvik::eMessageLevel(3));
        log.openDumpFile(Orvik::fromUtf8(tracePath).c_str(), false);
        vuna::MacroFlags::Logging() = true;
        PrintTraces(tracePath, seen);  // the log's own opening lines are not the calls'
        // Moves the mark to the present end of the file, so that the traces printed later begin
        // with what the calls write.
        seen = std::filesystem::file_size(tracePath);
    }
    plat::aut::Ref<plat::aut::DispatchObject> object = c->make();
    int status = 0;
    for (size_t i = first + 1; i < args.size() && status == 0;) {
        const std::string& verb = args[i];
        // A verb needs at least a member name after it. This check also makes the read of args[i +
        // 1] below valid.
        if ((verb != "get" && verb != "put" && verb != "call") || i + 1 >= args.size()) {
            status = Usage();
            break;
        }
        // The name is taken as it comes, so a member called "get" or "put" can still be reached;
        // only the literals after it are scanned for verbs.
        const std::u16string name = Orvik::fromUtf8(args[i + 1]);
        i += 2;
        std::vector<Variant> callArgs;
        // A "get" takes no literal and a "put" exactly one; the count for a "call" is worked out
        // below.
        size_t count = verb == "get" ? 0 : 1;
        if (verb == "call") {
            // A call's literals run up to the next call.
            count = 0;
            // For "call Foo i4:1 s:x get Bar" the count stops at 2, on "get". No literal form
            // equals a bare verb, so the split is unambiguous; a text reading "get" is written
            // "s:get".
            while (i + count < args.size() && args[i + count] != "get" && args[i + count] != "put" &&
                   args[i + count] != "call")
                ++count;
        }
        for (size_t k = 0; k < count; ++k, ++i) {
            Variant v;
            // The bounds test matters for a "put" whose value is left out at the end of the line,
            // since its count is fixed at 1.
            if (i >= args.size() || !ParseCallLiteral(args[i], v)) return Usage();
            callArgs.push_back(std::move(v));
        }
        const uint8_t kind = verb == "get"   ? plat::aut::kGet
                             : verb == "put" ? plat::aut::kPut
                                             : plat::aut::kMethod;
        plat::aut::DispId id = 0;
        // The name is resolved anew for each call, as a late-bound client would do. A failure here
        // skips invoke and is reported through the same output below.
        plat::aut::HRESULT hr = object->getIDsOfNames(name, id);
        Variant result;
        // Removes a record left by an earlier call, so the source and description printed below
        // cannot belong to the wrong failure.
        plat::aut::ErrorRecord::Clear();
        if (plat::aut::Succeeded(hr)) hr = object->invoke(id, kind, callArgs, &result);
        // Comes before the result, so the trace lines of a call stand above its "=" or "error"
        // line.
        if (trace) PrintTraces(tracePath, seen);
        if (plat::aut::Succeeded(hr)) {
            std::printf("= %s\n", ValueText(result).c_str());
        } else if (const auto record = plat::aut::ErrorRecord::Take()) {
            std::printf("error 0x%08X [%s] %s\n", unsigned(hr), Orvik::toUtf8(record->source).c_str(),
                        Orvik::toUtf8(record->description).c_str());
        } else {
            std::printf("error 0x%08X\n", unsigned(hr));
        }
    }
    // Lets the object go while the dump file is still open; the file is closed and deleted only
    // after that.
    object.reset();
    if (trace) {
        log.closeDumpFile();
        std::filesystem::remove(tracePath);
    }
    return status;
}

// The test classes the server offers beside the registry's own: creatable and frame-free.
struct TestProgId {
    const char16_t* progId;
    const char* className;
    plat::aut::Guid clsid;
};
// className must match an entry of kClasses that has a maker, because Serve uses both without
// testing them. Each class id must stay unique: they differ in the last digit of the first number
// and in the last byte.
const TestProgId kTestProgIds[] = {
    {u"VunaTest.MarshalTest",
     "MarshalTest",
     {0x6E1B0C01, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x01}}},
    {u"VunaTest.FileWriter",
     "FileWriter",
     {0x6E1B0C02, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x02}}},
    {u"VunaTest.GraphData",
     "GraphData",
     {0x6E1B0C03, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x03}}},
};

// Registers the classes, opens the bus connection and then serves calls on this one thread until
// SIGTERM or SIGINT. An ordered stop returns 0; a failed start or a lost connection returns 1.
int Serve() {
    vuna::RegisterAutomationClasses();
    for (const TestProgId& test : kTestProgIds) {
        const ComClass* c = FindClass(test.className);
        plat::aut::ClassRegistry::Instance().Register(test.progId, test.clsid, true,
                                                      [c](plat::aut::Ref<plat::aut::DispatchObject>& out) {
                                                          out = c->make();
                                                          return plat::aut::S_OK;
                                                      });
    }
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    // The signals must be blocked, or their default action would end the process before signalfd
    // could report them. Through the descriptor they become one more event for poll, so the loop
    // can end in order and close the server.
    sigprocmask(SIG_BLOCK, &mask, nullptr);
    const int signals = signalfd(-1, &mask, SFD_CLOEXEC);

    plat::aut::bus::ServerOptions options;
    options.names = {"Vuna.Application", "Vuna.ScriptHost"};
    options.runningObjects = {{"Application", vuna::kClsidApplication}};
    plat::aut::bus::Server server(options);
    // Traces go to stderr, so a program reading stdout sees only the "ready" and "objects" lines.
    server.SetTrace([](const std::string& line) { std::fprintf(stderr, "aut_probe: %s\n", line.c_str()); });
    server.SetObjectsChanged([](size_t n) {
        std::printf("objects %zu\n", n);
        // Stdout is buffered in blocks when it is a pipe; without the flush a waiting reader would
        // not see the line in time. The same goes for "ready" below.
        std::fflush(stdout);
    });
    std::string error;
    if (!server.Open("", error)) {
        std::fprintf(stderr, "aut_probe: %s\n", error.c_str());
        return 1;
    }
    // Holding only some of the names is not enough: "ready" is printed only when as many names are
    // owned as were asked for.
    if (server.OwnedNames().size() != options.names.size()) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        // Incoming work is handled first and the queued calls are run until none is left. Only
        // then are the descriptor, events and timeout read for poll, so they reflect the state
        // after that work.
        server.Process();
        while (server.RunOneCall()) {
        }
        if (!server.IsOpen()) return 1;
        // For poll, -1 means waiting without limit; it stays so when the server reports
        // UINT64_MAX, that is, no deadline.
        int timeoutMs = -1;
        if (const uint64_t due = server.Timeout(); due != UINT64_MAX) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const uint64_t nowUs = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
            // The deadline is a point on the monotonic clock in microseconds, while poll wants
            // milliseconds from now. Rounding up avoids waking early and spinning: 1500 us left
            // gives (1500 + 999) / 1000 = 2 ms. A deadline already passed gives 0, tested first
            // because the unsigned subtraction would wrap. The cap of 60000 keeps the value within
            // int; a longer wait just goes round the loop again.
            timeoutMs = due <= nowUs ? 0 : int(std::min<uint64_t>((due - nowUs + 999) / 1000, 60000));
        }
        pollfd fds[2] = {{server.Fd(), short(server.Events()), 0}, {signals, POLLIN, 0}};
        // An interrupted poll is no error: revents was set to 0 above, so the test below does not
        // fire and the loop starts over.
        if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return 1;
        // The signal is noticed only here, between rounds, so a call that is running is finished
        // first. It need not be read from the descriptor, because the loop ends at once.
        if (fds[1].revents & POLLIN) break;
    }
    server.Close();
    return 0;
}

}  // namespace

// Each command is tested together with its exact number of arguments. A known command with the
// wrong count matches nothing, stops the option loop at once and ends in the usage text.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "coerce") return Coerce(args[1], args[2]);
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "utf16")) && args[0] == "writer")
        return Writer(args[1], args[2], args.size() == 4);
    if (args.size() == 1 && args[0] == "records") return Records();
    if (args.size() == 1 && args[0] == "marshal") return Marshal();
    if (args.size() == 1 && args[0] == "serve") return Serve();
    if (args.size() == 2 && args[0] == "members") return Members(args[1]);
    if (args.size() == 3 && args[0] == "dispid") return DispId(args[1], args[2]);
    bool trace = false;
    size_t i = 0;
    // Options count only in front of the command, and only "invoke" is accepted after them. rfind
    // with position 0 can match nowhere but at the start, so it serves as a prefix test.
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        if (args[i] == "--trace")
            trace = true;
        else if (args[i] == "--stopped")
            vuna::MacroFlags::Stop() = true;
        else
            return Usage();
    }
    // The flags have been set by now, so they already hold when Invoke makes its object. The index
    // passed on is that of the class name; Invoke itself checks that it exists.
    if (i < args.size() && args[i] == "invoke") return Invoke(args, i + 1, trace);
    return Usage();
}
