#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "BridgeFixture.h"

using namespace vncsappc::testing;
using vncsappc::CSStream;
using vncsappc::fakes::FakeMarshalTest;

namespace {

void intArray3(CSStream& s) {
    s.appendInt(3);
    for (int32_t v : {1, 2, 3}) s.appendInt(v);
}

// A test object that lets a test look in while an operation runs.
class ProbeMarshalTest : public FakeMarshalTest {
public:
    std::function<void()> during;
    int32_t getIntValue() override {
        if (during) during();
        return FakeMarshalTest::getIntValue();
    }
};

}  // namespace

using ExportFrameTest = BridgeTest;

// The refusal of each variant while macros are stopped: its source, its lines, no call, and the
// in-call flag as it was.
TEST_F(ExportFrameTest, StopRefusesEachVariantWithItsSourceAndLines) {
    struct StopCase {
        const char* name;
        void (*build)(CSStream&);
        const char16_t* source;
        std::vector<std::string> lines;
    };
    const StopCase cases[] = {
        {"MarshalTest_IntArrayInputFunction",
         intArray3,
         u"MarshalTest::IntArrayInputFunction",
         {"DURAD -> MarshalTest::IntArrayInputFunction(s[3] =  arr )",
          "DURAD <- IntArrayInputFunction() : Exception : Macro execution is stopped"}},
        {"MarshalTest_IntRetFunction",
         nullptr,
         u"MarshalTest::IntRetFunction",
         {"DURAD -> MarshalTest::IntRetFunction()",
          "DURAD <- IntRetFunction() : Exception : Macro execution is stopped"}},
        {"MarshalTest_getIntValueArray",
         nullptr,
         u"MarshalTest::IntValueArray",
         {"DURAD -> MarshalTest::getIntValueArray"}},
        {"MarshalTest_setIntValue",
         [](CSStream& s) { s.appendInt(5); },
         u"MarshalTest::IntValue",
         {"DURAD -> setIntValue()", "DURAD <- setIntValue() : Exception : Macro execution is stopped"}},
    };
    m_stop = 1;
    m_trace = 1;
    for (const StopCase& c : cases) {
        for (const uint8_t inCall : {uint8_t{0}, uint8_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + " in-call " + std::to_string(inCall));
            m_inCall = inCall;
            const Parsed result = call(c.name, &m_test, c.build);
            EXPECT_FALSE(result.null);
            EXPECT_EQ(result.bytes, failureBytes(u"Macro execution is stopped", c.source));
            EXPECT_EQ(traced(), c.lines);
            EXPECT_TRUE(calls().empty());
            EXPECT_EQ(m_inCall, inCall);
        }
    }
    // Nothing was stored.
    m_stop = 0;
    m_trace = 0;
    EXPECT_EQ(call("MarshalTest_getIntValue", &m_test).bytes, bytes({1, 0, 0, 0, 0}));
    EXPECT_EQ(call("MarshalTest_IntArrayRetFunction", &m_test).bytes, bytes({1, 0, 0, 0, 0}));
}

TEST_F(ExportFrameTest, InCallFlagIsSetDuringTheCallAndRestoredOnEveryPath) {
    ProbeMarshalTest probe;
    std::vector<uint8_t> seen;
    probe.during = [&] {
        seen.push_back(m_inCall);
        // A nested call sets the flag again and puts back the outer value.
        const Parsed inner = call("MarshalTest_getUIntValue", &probe);
        EXPECT_EQ(inner.status, 1);
        seen.push_back(m_inCall);
    };
    for (const uint8_t before : {uint8_t{0}, uint8_t{1}}) {
        m_inCall = before;
        seen.clear();
        EXPECT_EQ(call("MarshalTest_getIntValue", &probe).status, 1);
        EXPECT_EQ(seen, bytes({1, 1}));
        EXPECT_EQ(m_inCall, before) << "after success";

        recorder().raise("getIntValue", u"failed");
        EXPECT_EQ(call("MarshalTest_getIntValue", &probe).status, 0);
        EXPECT_EQ(m_inCall, before) << "after failure";
        recorder().reset();

        recorder().raiseBadAlloc("getIntValue");
        EXPECT_EQ(call("MarshalTest_getIntValue", &probe).status, 0);
        EXPECT_EQ(m_inCall, before) << "after an exhausted heap";
        recorder().reset();
    }
}

// An AutomationException thrown in this program, another module than the library, is caught
// there by type; anything else becomes a failure too and never crosses the C boundary.
TEST_F(ExportFrameTest, FailuresOfTheOperationBecomeFailureResults) {
    m_trace = 1;
    recorder().raise("IntArrayInputFunction", u"boom");
    Parsed result = call("MarshalTest_IntArrayInputFunction", &m_test, intArray3);
    EXPECT_EQ(result.bytes, failureBytes(u"boom", u"fake"));
    EXPECT_EQ(traced(), (std::vector<std::string>{"DURAD -> MarshalTest::IntArrayInputFunction(s[3] =  arr )",
                                                  "DURAD <- IntArrayInputFunction() : Exception : boom"}));

    recorder().raise("getStringValue", u"get failed");
    result = call("MarshalTest_getStringValue", &m_test);
    EXPECT_EQ(result.bytes, failureBytes(u"get failed", u"fake"));
    EXPECT_EQ(traced(), (std::vector<std::string>{"DURAD -> MarshalTest::getStringValue"}))
        << "a getter writes no exception line";

    recorder().raise("setDoubleValue", u"set failed");
    result = call("MarshalTest_setDoubleValue", &m_test, [](CSStream& s) { s.appendDouble(1.0); });
    EXPECT_EQ(result.bytes, failureBytes(u"set failed", u"fake"));
    EXPECT_EQ(traced(), (std::vector<std::string>{"DURAD -> setDoubleValue()",
                                                  "DURAD <- setDoubleValue() : Exception : set failed"}));

    recorder().raiseBadAlloc("StringArrayRetFunction");
    result = call("MarshalTest_StringArrayRetFunction", &m_test);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.message, u"std::bad_alloc");
    EXPECT_EQ(result.source, u"MarshalTest::StringArrayRetFunction");
}

TEST_F(ExportFrameTest, BadHandlesStreamsAndAMissingRegistrationAreRefused) {
    m_trace = 1;
    Parsed result = call("MarshalTest_getIntValue", nullptr);
    EXPECT_EQ(result.bytes, failureBytes(u"Invalid object handle", u"MarshalTest::IntValue"));

    // Missing, short, and with a count that cannot fit: refused before the call, released all the same.
    struct StreamCase {
        const char* name;
        bool withStream;
        std::vector<uint8_t> content;
        const char16_t* source;
    };
    const StreamCase cases[] = {
        {"MarshalTest_setIntValue", false, {}, u"MarshalTest::IntValue"},
        {"MarshalTest_setIntValue", true, {1, 2, 3}, u"MarshalTest::IntValue"},
        {"MarshalTest_StringInputFunction", true, {'a', 0}, u"MarshalTest::StringInputFunction"},
        {"MarshalTest_IntArrayInputFunction",
         true,
         {0xFF, 0xFF, 0xFF, 0xFF},
         u"MarshalTest::IntArrayInputFunction"},
        {"MarshalTest_StringArrayInputFunction",
         true,
         {2, 0, 0, 0, 'a', 0, 0, 0},
         u"MarshalTest::StringArrayInputFunction"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool released = false;
        TrackedStream* input = nullptr;
        if (c.withStream) {
            input = new TrackedStream(&released);
            input->append(c.content.data(), c.content.size());
        }
        result = parse(raw(c.name, &m_test, input));
        EXPECT_EQ(result.bytes, failureBytes(u"Invalid argument stream", c.source));
        EXPECT_EQ(released, c.withStream);
        EXPECT_TRUE(calls().empty());
    }
    traced();

    // A stream whose writes failed is refused too.
    auto* failedWrites = new CSStream;
    failedWrites->appendInt(5);
    failedWrites->setFailed();
    EXPECT_EQ(parse(raw("MarshalTest_setIntValue", &m_test, failedWrites)).message,
              u"Invalid argument stream");

    // Before registerApp there is no in-call flag to write through.
    library().symbol<Register>("registerApp")(nullptr, nullptr, nullptr, nullptr, nullptr);
    result = call("MarshalTest_IntRetFunction", &m_test);
    EXPECT_EQ(result.bytes, failureBytes(u"Invalid object handle", u"MarshalTest::IntRetFunction"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(ExportFrameTest, TraceLinesFollowTheLevelAndKeepTheTextWhole) {
    m_trace = 1;
    m_capture.setLevel(2);
    EXPECT_EQ(call("MarshalTest_IntRetFunction", &m_test).status, 1);
    EXPECT_TRUE(traced().empty()) << "nothing at level 2";
    calls();
    m_capture.setLevel(3);

    // "%" is written as "/", while the operation gets the text as it came.
    EXPECT_EQ(
        call("MarshalTest_StringInputFunction", &m_test, [](CSStream& s) { s.appendString(u"50% of %s"); })
            .status,
        1);
    EXPECT_EQ(traced(),
              (std::vector<std::string>{"DURAD -> MarshalTest::StringInputFunction(s = \"50/ of /s\")",
                                        "DURAD <- MarshalTest::StringInputFunction()"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"MarshalTest::StringInputFunction(\"50% of %s\")"}));

    // A line beyond the 512 inline bytes is written whole.
    const std::u16string longText(700, u'x');
    call("MarshalTest_setStringValue", &m_test, [&](CSStream& s) { s.appendString(longText.c_str()); });
    traced();
    call("MarshalTest_getStringValue", &m_test);
    const std::vector<std::string> lines = traced();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "DURAD <- MarshalTest::getStringValue() :  : \"" + std::string(700, 'x') + "\"");

    m_trace = 0;
    call("MarshalTest_IntRetFunction", &m_test);
    EXPECT_TRUE(traced().empty()) << "no line without the trace flag";
}

// The value forms of the return lines, each value stored by a setter and read by a getter.
TEST_F(ExportFrameTest, ReturnLinesShowTheValueForms) {
    struct FormCase {
        const char* setter;
        std::function<void(CSStream&)> value;
        const char* getter;
        std::string line;
    };
    const FormCase cases[] = {
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(2.5); }, "MarshalTest_getDoubleValue",
         "DURAD <- MarshalTest::getDoubleValue() :  : 2.5"},
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(3.0); },
         "MarshalTest_DoubleRetFunction", "DURAD <- MarshalTest::DoubleRetFunction() : 3"},
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(-0.0); },
         "MarshalTest_DoubleRetFunction", "DURAD <- MarshalTest::DoubleRetFunction() : 0"},
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(0.125); },
         "MarshalTest_DoubleRetFunction", "DURAD <- MarshalTest::DoubleRetFunction() : 0.125"},
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(1.000001); },
         "MarshalTest_DoubleRetFunction", "DURAD <- MarshalTest::DoubleRetFunction() : 1"},
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(0.1); }, "MarshalTest_getDoubleValue",
         "DURAD <- MarshalTest::getDoubleValue() :  : 0.1"},
        {"MarshalTest_setDoubleValue", [](CSStream& s) { s.appendDouble(-1234567.000004); },
         "MarshalTest_DoubleRetFunction", "DURAD <- MarshalTest::DoubleRetFunction() : -1234567"},
        {"MarshalTest_setUIntValue", [](CSStream& s) { s.appendUInt(4294967295u); },
         "MarshalTest_getUIntValue", "DURAD <- MarshalTest::getUIntValue() :  : 4294967295"},
        {"MarshalTest_setInt64Value", [](CSStream& s) { s.appendLong(-1); }, "MarshalTest_Int64RetFunction",
         "DURAD <- MarshalTest::Int64RetFunction() : -1"},
        {"MarshalTest_setIntValue", [](CSStream& s) { s.appendInt(5); }, "MarshalTest_getIntValue",
         "DURAD <- MarshalTest::getIntValue() :  : 5"},
        {"MarshalTest_setBoolValue", [](CSStream& s) { s.appendBool(false); }, "MarshalTest_BoolRetFunction",
         "DURAD <- MarshalTest::BoolRetFunction() : false"},
        {"MarshalTest_setBoolValueArray",
         [](CSStream& s) { s.appendInt(2), s.appendBool(true), s.appendBool(false); },
         "MarshalTest_getBoolValueArray", "DURAD <- MarshalTest::getBoolValueArray() :  : [2]"},
        {"MarshalTest_setStringValue", [](CSStream& s) { s.appendString(u"abc"); },
         "MarshalTest_StringRetFunction", "DURAD <- MarshalTest::StringRetFunction() : \"abc\""},
        {"MarshalTest_setIntValue", [](CSStream& s) { s.appendInt(0); }, "MarshalTest_EnumRetFunction",
         "DURAD <- MarshalTest::EnumRetFunction()BarChart"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.line);
        m_trace = 0;
        EXPECT_TRUE(call(c.setter, &m_test, c.value).null);
        m_trace = 1;
        EXPECT_EQ(call(c.getter, &m_test).status, 1);
        const std::vector<std::string> lines = traced();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.line);
    }
    // A graph type without a name.
    recorder().answer("EnumRetFunction", int32_t{7});
    call("MarshalTest_EnumRetFunction", &m_test);
    EXPECT_EQ(traced().back(), "DURAD <- MarshalTest::EnumRetFunction()<unknown value>");
}

// The examples of the marshalling-test Parts, byte for byte, each sent one way and read the other.
TEST_F(ExportFrameTest, MarshalTestStoresRoundTripByteForByte) {
    struct RoundTrip {
        const char* in;
        std::function<void(CSStream&)> value;
        const char* out;
        std::vector<uint8_t> result;
    };
    const RoundTrip cases[] = {
        {"MarshalTest_IntArrayInputFunction",
         [](CSStream& s) {
             s.appendInt32Array({1, -2, 2147483647});
         },
         "MarshalTest_IntArrayRetFunction",
         bytes({1, 3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"MarshalTest_StringArrayInputFunction",
         [](CSStream& s) {
             s.appendStringArray({u"a", u"", u"bc"});
         },
         "MarshalTest_getStringValueArray", bytes({1, 3, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 'b', 0, 'c', 0, 0, 0})},
        {"MarshalTest_setIntValueArray", [](CSStream& s) { s.appendInt32Array({9}); },
         "MarshalTest_IntArrayRetFunction", bytes({1, 1, 0, 0, 0, 9, 0, 0, 0})},
        {"MarshalTest_IntArrayInputFunction", [](CSStream& s) { s.appendInt(0); },
         "MarshalTest_getIntValueArray", bytes({1, 0, 0, 0, 0})},
        {"MarshalTest_setUIntValue", [](CSStream& s) { s.appendUInt(4294967295u); },
         "MarshalTest_UIntRetFunction", bytes({1, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"MarshalTest_setInt64Value", [](CSStream& s) { s.appendLong(-1); }, "MarshalTest_getInt64Value",
         bytes({1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"MarshalTest_StringInputFunction", [](CSStream& s) { s.appendString(u"hi"); },
         "MarshalTest_getStringValue", bytes({1, 'h', 0, 'i', 0, 0, 0})},
        {"MarshalTest_BoolArrayInputFunction",
         [](CSStream& s) { s.appendInt(3), s.appendByte(1), s.appendByte(0), s.appendByte(2); },
         "MarshalTest_BoolArrayRetFunction", bytes({1, 3, 0, 0, 0, 1, 0, 2})},
        {"MarshalTest_setBoolValueArray", [](CSStream& s) { s.appendInt(0); },
         "MarshalTest_getBoolValueArray", bytes({1, 0, 0, 0, 0})},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        call(c.in, &m_test, c.value);
        EXPECT_EQ(call(c.out, &m_test).bytes, c.result);
    }
    // 0.5 and -1e300 come back bit for bit.
    CSStream doubles;
    doubles.appendInt(2);
    doubles.appendDouble(0.5);
    doubles.appendDouble(-1e300);
    call("MarshalTest_DoubleArrayInputFunction", &m_test,
         [&](CSStream& s) { s.append(doubles.buffer(), doubles.length()); });
    std::vector<uint8_t> expected{1};
    expected.insert(expected.end(), doubles.buffer(), doubles.buffer() + doubles.length());
    EXPECT_EQ(call("MarshalTest_getDoubleValueArray", &m_test).bytes, expected);
    EXPECT_EQ(call("MarshalTest_EnumRetFunction", &m_test).bytes, bytes({1, 2, 0, 0, 0}));

    // A new object: zeros, an empty text, empty arrays.
    FakeMarshalTest fresh;
    EXPECT_EQ(call("MarshalTest_StringRetFunction", &fresh).bytes, bytes({1, 0, 0}));
    EXPECT_EQ(call("MarshalTest_getDoubleValueArray", &fresh).bytes, bytes({1, 0, 0, 0, 0}));
    EXPECT_EQ(call("MarshalTest_BoolRetFunction", &fresh).bytes, bytes({1, 0}));
}

TEST_F(ExportFrameTest, RegistrationHandlesAndReleases) {
    using Register = void(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);
    auto* appHandle = library().symbol<vna::Application*()>("AppHandle");
    EXPECT_EQ(appHandle(), &m_application);
    vncsappc::fakes::FakeApplication second;
    library().symbol<Register>("registerApp")(&second, nullptr, &m_stop, &m_trace, &m_inCall);
    EXPECT_EQ(appHandle(), &second) << "the second registration holds";

    // The registered application is the program's: releasing it leaves it alive (ASan would see it).
    library().symbol<void(vna::Application*)>("Release_Application")(&second);
    library().symbol<void(vna::Application*)>("Release_Application")(new vncsappc::fakes::FakeApplication);
    library().symbol<void(vna::View*)>("Release_View")(nullptr);

    struct Counted : FakeMarshalTest {
        explicit Counted(int* deaths) : m_deaths(deaths) {}
        ~Counted() override { ++*m_deaths; }
        int* m_deaths;
    };
    int deaths = 0;
    library().symbol<void(vna::MarshalTest*)>("Release_MarshalTest")(new Counted(&deaths));
    EXPECT_EQ(deaths, 1);

    auto* getErrorMessage =
        library().symbol<char16_t*(const vna::AutomationException*, char16_t**)>("getErrorMessage");
    auto* releaseMemory = library().symbol<void(void*)>("ReleaseMemory");
    const vna::AutomationException error(u"abc", u"src", vna::kAutomationErrorCode);
    char16_t* stored = nullptr;
    char16_t* copy = getErrorMessage(&error, &stored);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, stored);
    EXPECT_EQ(std::u16string(copy), u"abc");
    releaseMemory(copy);
    stored = copy;
    EXPECT_EQ(getErrorMessage(nullptr, &stored), nullptr);
    EXPECT_EQ(stored, nullptr);

    auto* releaseStringArray = library().symbol<void(void**, int32_t)>("ReleaseStringArray");
    void** texts = static_cast<void**>(std::malloc(3 * sizeof(void*)));
    for (int i = 0; i < 3; ++i) texts[i] = std::malloc(4);
    releaseStringArray(texts, 3);  // LeakSanitizer sees anything left
    releaseStringArray(static_cast<void**>(std::malloc(8)), 0);
    library().symbol<void(vna::AutomationException*)>("ReleaseError")(
        new vna::AutomationException(u"m", u"s", vna::kAutomationErrorCode));
    library().symbol<void(std::u16string*)>("releaseString")(new std::u16string(u"t"));
}

// The stream exports as the .NET side uses them.
TEST_F(ExportFrameTest, StreamExportsWriteAndReadTheLayout) {
    auto* create = library().symbol<CSStream*()>("createStream");
    auto* release = library().symbol<void(CSStream*)>("releaseStream");
    CSStream* s = create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->capacity(), 0u);
    library().symbol<void(CSStream*, int32_t)>("writeInt")(s, 7);
    library().symbol<void(CSStream*, const char16_t*)>("writeString")(s, nullptr);
    library().symbol<void(CSStream*, const char16_t*)>("writeString")(s, u"ab");
    library().symbol<void(CSStream*, uint8_t)>("writeBool")(s, 1);
    library().symbol<void(CSStream*, double)>("writeDouble")(s, 0.5);
    library().symbol<void(CSStream*, uint64_t)>("writeUIntPtr")(s, 0x1122334455667788ull);
    EXPECT_EQ(s->length(), 4u + 2 + 6 + 1 + 8 + 8);
    EXPECT_EQ(library().symbol<int32_t(CSStream*)>("readInt")(s), 7);
    const char16_t* empty = library().symbol<const char16_t*(CSStream*)>("readString")(s);
    char16_t first = 1;
    std::memcpy(&first, empty, sizeof first);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(s->readPosition(), 6u);
    library().symbol<const char16_t*(CSStream*)>("readString")(s);
    EXPECT_EQ(library().symbol<uint8_t(CSStream*)>("readBool")(s), 1);
    EXPECT_EQ(library().symbol<double(CSStream*)>("readDouble")(s), 0.5);
    EXPECT_EQ(library().symbol<uint64_t(CSStream*)>("readUIntPtr")(s), 0x1122334455667788ull);
    // Beyond the end: zero, and the position stays.
    EXPECT_EQ(library().symbol<int64_t(CSStream*)>("readLong")(s), 0);
    EXPECT_EQ(s->readPosition(), s->length());
    release(s);
    release(nullptr);
    release(create());
}
