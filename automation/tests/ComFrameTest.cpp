/*
 * Tests the layer between automation calls and the records behind them. RunComMember takes a
 * member's description and a body; the body returns a TraceValue for the log or throws, and the
 * frame turns either outcome into an HRESULT, with an error record for a raised automation error.
 * The fixture gives the log a file of its own and resets the log level, the MacroFlags and the
 * error record, all of which outlive a single test. The tests without the fixture cover the trace
 * formats, the conversion between arrays and vectors, and the steps that wrap a record in an
 * object and get it back by a checked cast.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/ComFrame.h"
#include "automation/CreatorImpl.h"
#include "automation/MarshalTestImpl.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ErrorRecord.h"

namespace vuna {
namespace {

using plat::aut::E_FAIL;
using plat::aut::E_OUTOFMEMORY;
using plat::aut::ErrorRecord;
using plat::aut::HRESULT;
using plat::aut::S_OK;
using plat::aut::SafeArray;
using plat::aut::Variant;

// The form decides the shape of the trace: a Method is logged as "AUT <- Class::Name()", a Get as
// "GET Class::Name = value" and a Put as "PUT Class::Name = value". In this file kGet and kPut are
// such descriptions, not the invocation kinds of the same name.
const ComMember kRun{u"MarshalTest", u"IMarshalTest", u"IntRetFunction", MemberForm::Method};
// Used with bodies that return an empty TraceValue, for which the trace line ends after the
// parentheses with no value.
const ComMember kVoid{u"MarshalTest", u"IMarshalTest", u"StringInputFunction", MemberForm::Method};
const ComMember kGet{u"MarshalTest", u"IMarshalTest", u"StringValue", MemberForm::Get};
const ComMember kPut{u"Axis", u"IAxis", u"Label", MemberForm::Put};

// Captures the debug log in a file of its own; the flags and the level are put back afterwards.
class ComFrameTest : public testing::Test {
protected:
    // Level 3 is the lowest at which these tests expect traces, so it is set here for all of them.
    // The old level has to be read first, as TearDown puts it back.
    void SetUp() override {
        m_trace =
            std::filesystem::temp_directory_path() / ("vuna-comframe-" + std::to_string(getpid()) + ".log");
        m_levelBefore = m_log.getLevel();
        m_log.setLevel(Orvik::eMessageLevel(3));
        m_log.openDumpFile(m_trace.u16string().c_str(), false);
        ErrorRecord::Clear();
    }
    // The file is closed before it is removed, and the flags return to false whatever the test did
    // with them.
    void TearDown() override {
        m_log.closeDumpFile();
        m_log.setLevel(m_levelBefore);
        std::filesystem::remove(m_trace);
        MacroFlags::Stop() = false;
        MacroFlags::Logging() = false;
        MacroFlags::CallInProgress() = false;
        ErrorRecord::Clear();
    }
    // What the log holds so far, as UTF-8.
    std::string Traced() {
        // Closed first so that everything written so far is in the file, and opened again below so
        // that calls after this one are still logged.
        m_log.closeDumpFile();
        std::ifstream in(m_trace, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        m_log.openDumpFile(m_trace.u16string().c_str(), true);
        std::string text;
        for (char c : bytes.str()) {
            // Dropping zero bytes lets ASCII text stored in 16-bit units be searched with narrow
            // strings: the bytes 41 00 become a plain "A". The trace lines the tests look for are
            // ASCII.
            if (c != 0) text += c;
        }
        return text;
    }

    // One messenger serves the whole process, so a changed level would carry over into other
    // tests.
    Orvik::DebugMessenger& m_log = Orvik::DebugMessenger::getInstance();
    Orvik::eMessageLevel m_levelBefore{};
    std::filesystem::path m_trace;
    // The bodies call this record directly; no automation object is involved in the frame tests.
    vna::MarshalTestImpl m_held;
};

// A refusal has to come before anything else the frame does: the body does not run, the call flag
// is not touched and nothing is logged, although logging is on.
TEST_F(ComFrameTest, StopFlagRefusesEveryFormBeforeTheCall) {
    MacroFlags::Stop() = true;
    MacroFlags::Logging() = true;
    for (const ComMember* member : {&kRun, &kVoid, &kGet, &kPut}) {
        // Both values are tried because a frame that simply cleared the flag on refusal would pass
        // with false alone.
        for (const bool inCall : {false, true}) {
            SCOPED_TRACE(Orvik::toUtf8(member->memberName));
            MacroFlags::CallInProgress() = inCall;
            bool called = false;
            EXPECT_EQ(RunComMember(*member,
                                   [&] {
                                       called = true;
                                       return TraceValue();
                                   }),
                      E_FAIL);
            EXPECT_FALSE(called);
            EXPECT_EQ(MacroFlags::CallInProgress().load(), inCall);
            const auto record = ErrorRecord::Take();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->description, u"Macro execution is stopped!");
            // The refusal has no source of its own, unlike errors raised in a body, which name
            // theirs.
            EXPECT_EQ(record->source, u"");
            EXPECT_EQ(record->interfaceName, member->interfaceName);
            EXPECT_EQ(record->code, E_FAIL);
        }
    }
    EXPECT_EQ(Traced(), "") << "a refused call writes no trace";
}

// Runs one frame inside the body of another. The frame must put back the value it found rather
// than false, otherwise the outer call would look finished as soon as the inner one returns.
TEST_F(ComFrameTest, CallFlagIsRestoredAfterNestedCallsAndErrors) {
    bool innerSaw = false, afterInner = false;
    const HRESULT outer = RunComMember(kRun, [&] {
        // The return type is spelled out because the body only throws, and without a return
        // statement the lambda would be deduced as void.
        const HRESULT inner = RunComMember(kGet, [&]() -> TraceValue {
            innerSaw = MacroFlags::CallInProgress();
            vna::RaiseAutomationError(u"inner failed", vna::kSourceView);
        });
        EXPECT_EQ(inner, E_FAIL);
        afterInner = MacroFlags::CallInProgress();
        return TraceValue::Long(m_held.IntRetFunction());
    });
    EXPECT_EQ(outer, S_OK);
    EXPECT_TRUE(innerSaw);
    EXPECT_TRUE(afterInner) << "the inner call puts back the outer call's 1";
    EXPECT_FALSE(MacroFlags::CallInProgress()) << "the outer call puts back its earlier value";
    // The outer call succeeded, yet the record of the inner failure is still there: success does
    // not clear an earlier error.
    const auto record = ErrorRecord::Take();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->source, u"AutView");

    // An exhausted heap is a result too, never an exception leaving the member.
    EXPECT_EQ(RunComMember(kRun, []() -> TraceValue { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    // The flag is put back on this path too, where the body left by a standard exception instead
    // of an automation error.
    EXPECT_FALSE(MacroFlags::CallInProgress());
}

// Runs the same six calls under three settings. With logging on at level 3 the values and the
// method's exception are traced, with logging off only the exception remains, and at level 2
// neither is written.
TEST_F(ComFrameTest, TracesOfEachFormUnderLoggingAndLevel) {
    // Longer than the 1024 characters a trace keeps, so shortening in the log can be told apart
    // from shortening of the argument.
    const std::u16string longText(2000, u'x');
    std::u16string passed;
    const auto runAll = [&] {
        EXPECT_EQ(RunComMember(kVoid,
                               [&] {
                                   m_held.StringInputFunction(longText.c_str());
                                   // Reads back what the record received, to be compared with the
                                   // full text later.
                                   passed = m_held.getStringValue();
                                   return TraceValue();
                               }),
                  S_OK);
        EXPECT_EQ(RunComMember(kRun, [&] { return TraceValue::Long(-5); }), S_OK);
        EXPECT_EQ(RunComMember(kGet, [&] { return TraceValue::Text(longText); }), S_OK);
        EXPECT_EQ(RunComMember(kPut, [&] { return TraceValue::Flag(true); }), S_OK);
        EXPECT_EQ(RunComMember(kRun,
                               []() -> TraceValue {
                                   vna::RaiseAutomationError(u"No such view -- might be closed",
                                                             vna::kSourceView);
                               }),
                  E_FAIL);
        // A failing get still returns E_FAIL, but unlike the failing method above it leaves no
        // line in the log.
        EXPECT_EQ(
            RunComMember(kGet,
                         []() -> TraceValue { vna::RaiseAutomationError(u"get failed", vna::kSourceView); }),
            E_FAIL);
    };

    MacroFlags::Logging() = true;
    runAll();
    const std::string on = Traced();
    const std::string x1024(1024, 'x');
    const std::string expected[] = {
        "AUT <- MarshalTest::StringInputFunction()",
        "AUT <- MarshalTest::IntRetFunction() : -5",
        "GET MarshalTest::StringValue = " + x1024,
        "PUT Axis::Label = TRUE",
        "AUT <- MarshalTest::IntRetFunction() : Exception: No such view -- might be closed",
    };
    for (const std::string& line : expected)
        EXPECT_NE(on.find(line), std::string::npos) << line << "\n" << on;
    // A run of 1025 would mean the limit was missed by at least one character.
    EXPECT_EQ(on.find(x1024 + "x"), std::string::npos) << "traced with its first 1024 characters";
    EXPECT_EQ(passed, longText) << "passed whole";
    EXPECT_EQ(on.find("get failed"), std::string::npos) << "gets write no exception trace";

    // Without the logging flag only the exception trace of the method remains.
    MacroFlags::Logging() = false;
    // Emptied between runs, so that lines from the first run cannot satisfy or spoil the checks on
    // the second.
    std::filesystem::resize_file(m_trace, 0);
    runAll();
    const std::string off = Traced();
    EXPECT_NE(off.find(expected[4]), std::string::npos) << off;
    // Indexes 0 to 3 are the value traces; index 4 is the exception, checked just above.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(off.find(expected[i]), std::string::npos) << expected[i];

    // Below level 3 nothing at all.
    MacroFlags::Logging() = true;
    m_log.setLevel(Orvik::eMessageLevel(2));
    std::filesystem::resize_file(m_trace, 0);
    runAll();
    // Both the method traces and the exception trace begin with this prefix, so its absence covers
    // the two together.
    EXPECT_EQ(Traced().find("AUT <- "), std::string::npos);
}

// Pins down texts that end up in error records and log lines.
TEST(ComFrameFormats, SourcesDoublesAndValues) {
    // Only what follows the last separator is kept, and both slashes count: "a/b\c/AutSettings"
    // becomes "AutSettings". A source without a separator stays as it is.
    const struct {
        std::u16string_view source;
        std::u16string_view kept;
    } sources[] = {{u"automation\\AutView", u"AutView"},
                   {u"automation\\VunaApplication", u"VunaApplication"},
                   {u"a/b\\c/AutSettings", u"AutSettings"},
                   {u"Plain", u"Plain"},
                   {u"", u""}};
    for (const auto& s : sources) {
        // The code passed in is also the return value, so a caller can report and return in one
        // statement.
        EXPECT_EQ(ReportComError(u"IView", E_FAIL, u"d", s.source), E_FAIL);
        EXPECT_EQ(ErrorRecord::Take()->source, s.kept);
    }
    // At most five decimals, rounded, with trailing zeros and a bare point removed: 0.123456 gives
    // "0.12346" and 2.0 gives "2". A small negative that rounds to nothing loses its sign, so
    // -0.000001 gives "0". Large values are written out without an exponent.
    const struct {
        double value;
        std::u16string_view text;
    } doubles[] = {{1.5, u"1.5"},     {2.0, u"2"},    {-0.000001, u"0"},  {0.123456, u"0.12346"},
                   {3.0, u"3"},       {0.5, u"0.5"},  {-0.0000001, u"0"}, {1234567.123456, u"1234567.12346"},
                   {-2.25, u"-2.25"}, {100.0, u"100"}};
    for (const auto& d : doubles) EXPECT_EQ(FormatTraceDouble(d.value), d.text) << d.value;
    EXPECT_EQ(TraceValue::Long(-3).Format(), u"-3");
    EXPECT_EQ(TraceValue::Flag(false).Format(), u"FALSE");
    EXPECT_EQ(TraceValue::Text(u"abc").Format(), u"abc");
    EXPECT_EQ(FormatTraceString(std::u16string(1025, u'y')).size(), 1024u);
    // The text depends on an address, so it can only be checked for being there.
    EXPECT_FALSE(TraceValue::Pointer(&doubles).Format().empty());
}

// Eleven elements of many types in one array. Each reader below has to pick out its own kind and
// keep the order.
std::unique_ptr<SafeArray> Mixed() {
    return SafeArray::FromVariants({Variant::Bstr(u"a"), Variant::I4(7), Variant::R8(1.9), Variant::R8(-1.9),
                                    Variant::Bstr(u"b"), Variant::UI4(0xFFFFFFFF), Variant::I2(-2),
                                    Variant::Bool(true), Variant::I4(256), Variant(), Variant::Null()});
}

TEST(ComArrays, ReadersTakeTheirElementTypesOnly) {
    const auto mixed = Mixed();
    // A copy by value taken before any reader runs, for the comparison after them.
    const SafeArray before = *mixed;
    EXPECT_EQ(ReadStringArray(mixed.get()), (std::vector<std::u16string>{u"a", u"b"}));
    // Six of the eleven elements are numbers. The doubles are cut towards zero, 1.9 to 1 and -1.9
    // to -1, and the unsigned 0xFFFFFFFF keeps its bits and reads as -1. Strings, the Bool, the
    // empty and the null element are left out.
    EXPECT_EQ(ReadInt32Array(mixed.get()), (std::vector<int32_t>{7, 1, -1, -1, -2, 256}));
    EXPECT_EQ(ReadUInt32Array(mixed.get()),
              (std::vector<uint32_t>{7, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE, 256}));
    // With 64 bits the unsigned 0xFFFFFFFF keeps its value of 4294967295 instead of turning into
    // -1.
    EXPECT_EQ(ReadInt64Array(mixed.get()), (std::vector<int64_t>{7, 1, -1, 0xFFFFFFFF, -2, 256}));
    EXPECT_EQ(ReadDoubleArray(mixed.get()), (std::vector<double>{7, 1.9, -1.9, 4294967295.0, -2, 256}));
    // Seven results, one more than the number readers give, because here the Bool element counts
    // too.
    EXPECT_EQ(ReadFlagArray(mixed.get()), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1}))
        << "every non-zero number and True are true, 256 included";
    // 0.4 counts as false: it is cut to 0 before the test for non-zero.
    EXPECT_EQ(ReadFlagArray(
                  SafeArray::FromVariants({Variant::Bool(false), Variant::I4(0), Variant::R8(0.4)}).get()),
              (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(*mixed == before) << "the caller's array is left as it came";

    // The readers accept one dimension only. The grid holds a string and a number they would
    // otherwise take, so the empty results come from its shape.
    auto grid = SafeArray::Create(plat::aut::VT_VARIANT, {{0, 2}, {0, 2}});
    grid->PutElement({0, 0}, Variant::Bstr(u"a"));
    grid->PutElement({1, 0}, Variant::I4(1));
    EXPECT_TRUE(ReadStringArray(grid.get()).empty());
    EXPECT_TRUE(ReadInt32Array(grid.get()).empty());
    EXPECT_TRUE(ReadFlagArray(grid.get()).empty());
    EXPECT_TRUE(ReadDoubleArray(nullptr).empty());
}

// The builders are the reverse of the readers, and a list must survive the way there and back.
// Empty input differs by type: strings give a null pointer, numbers an array without elements.
TEST(ComArrays, BuildersMakeTheirElementTypesAndReadBack) {
    EXPECT_EQ(BuildStringArray({}), nullptr) << "an empty string list is no array";
    // The second string lies outside the 16-bit range and takes two code units, which must stay
    // together.
    const auto strings = BuildStringArray({u"x", u"\U0001F600"});
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->ElementType(), plat::aut::VT_BSTR);
    EXPECT_EQ(ReadStringArray(strings.get()), (std::vector<std::u16string>{u"x", u"\U0001F600"}));

    // The two types differ only for doubles, whose array is declared as VT_VARIANT while each
    // element is a VT_R8. The unique_ptr makes a row movable but not copyable, hence the loop by
    // reference below.
    const struct {
        const char* label;
        std::unique_ptr<SafeArray> array;
        plat::aut::VarType elementType;
        plat::aut::VarType valueType;
    } built[] = {
        {"int32", BuildInt32Array({-1, 2}), plat::aut::VT_I4, plat::aut::VT_I4},
        {"uint32", BuildUInt32Array({0xFFFFFFFF, 2}), plat::aut::VT_I4, plat::aut::VT_I4},
        {"int64", BuildInt64Array({INT64_MIN, 2}), plat::aut::VT_I8, plat::aut::VT_I8},
        {"double", BuildDoubleArray({0.5, 2}), plat::aut::VT_VARIANT, plat::aut::VT_R8},
        {"flags", BuildFlagArray({1, 0}), plat::aut::VT_I4, plat::aut::VT_I4},
    };
    for (const auto& b : built) {
        SCOPED_TRACE(b.label);
        ASSERT_TRUE(b.array);
        EXPECT_EQ(b.array->ElementType(), b.elementType);
        EXPECT_EQ(b.array->LowerBound(0), 0);
        ASSERT_EQ(b.array->ElementCount(), 2u);
        EXPECT_EQ(b.array->Elements()[0].Type(), b.valueType);
    }
    // 0xFFFFFFFF was stored in a signed VT_I4 element as -1; the unsigned reader restores it from
    // the same 32 bits.
    EXPECT_EQ(ReadUInt32Array(built[1].array.get()), (std::vector<uint32_t>{0xFFFFFFFF, 2}));
    EXPECT_EQ(ReadInt64Array(built[2].array.get()), (std::vector<int64_t>{INT64_MIN, 2})) << "a round trip";
    EXPECT_EQ(ReadDoubleArray(built[3].array.get()), (std::vector<double>{0.5, 2}));
    EXPECT_EQ(ReadFlagArray(built[4].array.get()), (std::vector<uint8_t>{1, 0}));
    const auto empty = BuildInt32Array({});
    ASSERT_TRUE(empty) << "an empty number list is an empty array";
    EXPECT_EQ(empty->ElementCount(), 0u);
}

// Two classes over records, for the wrap and cast steps.
constexpr plat::aut::MemberTable kAxisTable{u"IAxis", {}, {}};
// A minimal object around an Axis record. Both stub classes use the same member table, so a cast
// that tells them apart cannot be relying on the table.
class ComAxis : public ComObject<vna::Axis> {
public:
    // Handed to the base by address. Each class needs a static of its own, since the address is
    // what differs while the value is 0 in both.
    static constexpr char kClassTag = 0;
    // Appears in the error texts, as in "Invalid object (not a Axis)".
    static constexpr std::u16string_view kClassName = u"Axis";
    explicit ComAxis(vna::Axis* held) : ComObject(kAxisTable, &kClassTag, held) {}

protected:
    HRESULT invokeMember(const plat::aut::MemberInfo&, std::vector<Variant>&, Variant&) override {
        return S_OK;
    }
};
// The second class exists to be the wrong type in the cast tests.
class ComXYValue : public ComObject<vna::XYValue> {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"XYValue";
    explicit ComXYValue(vna::XYValue* held) : ComObject(kAxisTable, &kClassTag, held) {}

protected:
    HRESULT invokeMember(const plat::aut::MemberInfo&, std::vector<Variant>&, Variant&) override {
        return S_OK;
    }
};

// Runs a step and flattens its error to "message|source", so that one comparison checks both. The
// exception is thrown as a pointer, which TakeException receives so that it can be released; any
// other exception type passes through and fails the test.
std::u16string ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (vna::AutomationException* thrown) {
        const auto error = vna::TakeException(thrown);
        return error->Message() + u"|" + error->Source();
    }
    return u"no error";
}

// Follows a record from its creation through wrapping to the casts that get it back. The inner
// scope ends all references, so the lock count after it shows whether every object went away.
TEST(ComObjects, WrapAndCastSteps) {
    const int32_t locks = plat::aut::DispatchObject::ModuleLockCount();
    vna::CreatorImpl creator;
    {
        auto axis = WrapComObject<ComAxis>(creator.CreateAxis());
        axis->HeldObject()->Label = u"x";
        auto value = WrapComObject<ComXYValue>(creator.CreateXYValue());
        EXPECT_EQ(plat::aut::DispatchObject::ModuleLockCount(), locks + 2);
        // The cast returns the held record itself, not a copy, so changes made through it reach
        // the object.
        EXPECT_EQ(CastComObject<ComAxis>(axis.get()), axis->HeldObject());
        // The null needs the cast to vna::Axis*, as a bare nullptr gives the template no record
        // type to deduce.
        EXPECT_EQ(ErrorOf([&] { WrapComObject<ComAxis>(static_cast<vna::Axis*>(nullptr)); }),
                  u"Unknown error - Axis instance create failed|automation\\VunaApplication");
        EXPECT_EQ(ErrorOf([&] { CastComObject<ComAxis>(value.get()); }),
                  u"Invalid object (not a Axis)|automation\\VunaApplication");
        EXPECT_EQ(ErrorOf([&] { CastComObject<ComAxis>(nullptr); }),
                  u"Unknown error - unexpected type not usable for cast|automation\\VunaApplication");

        const auto objects = SafeArray::FromVariants(
            {Variant::Dispatch(axis.get()), Variant::I4(3), Variant::Dispatch(axis.get())});
        // The result holds copies of the records. The same object listed twice therefore gives two
        // independent entries, and the number between them gives none.
        const std::vector<vna::Axis> copies = CastComObjectArray<ComAxis>(objects.get());
        ASSERT_EQ(copies.size(), 2u) << "elements that are no objects are skipped";
        EXPECT_EQ(copies[1].Label, u"x");
        // An object of another class is an error, although an element that is no object is merely
        // skipped.
        const auto wrong =
            SafeArray::FromVariants({Variant::Dispatch(axis.get()), Variant::Dispatch(value.get())});
        EXPECT_EQ(ErrorOf([&] { CastComObjectArray<ComAxis>(wrong.get()); }),
                  u"Invalid object (not a Axis)|automation\\VunaApplication");
        EXPECT_EQ(ErrorOf([&] { CastComObjectArray<ComAxis>(nullptr); }),
                  u"Unknown error - unexpected type not usable for cast|automation\\VunaApplication");
    }
    EXPECT_EQ(plat::aut::DispatchObject::ModuleLockCount(), locks) << "each object with its record freed";
}

}  // namespace
}  // namespace vuna
