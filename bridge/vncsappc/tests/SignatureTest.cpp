// Every export checked from its signature alone: the table below is written from the layouts of
// the exports, not from the library's code.
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "BridgeFixture.h"
#include "vncsappc/Records.h"

using namespace vncsappc::testing;
using vncsappc::CSStream;
using vncsappc::fakes::Value;

namespace {

// Argument and result types: b Bool, i Int, u UInt, l Long, d Double, s String; a trailing "a"
// makes an array of it.
struct Signature {
    const char* name;     // the export
    const char* args;     // in stream order, blank-separated
    const char* results;  // after the status byte
    char variant;         // O operation, G getter, S setter (null on success)
};

const Signature kSignatures[] = {
    {"MarshalTest_StringRetFunction", "", "s", 'O'},
    {"MarshalTest_StringInputFunction", "s", "", 'O'},
    {"MarshalTest_StringArrayRetFunction", "", "sa", 'O'},
    {"MarshalTest_StringArrayInputFunction", "sa", "", 'O'},
    {"MarshalTest_IntRetFunction", "", "i", 'O'},
    {"MarshalTest_IntArrayRetFunction", "", "ia", 'O'},
    {"MarshalTest_IntArrayInputFunction", "ia", "", 'O'},
    {"MarshalTest_UIntRetFunction", "", "u", 'O'},
    {"MarshalTest_UIntArrayRetFunction", "", "ua", 'O'},
    {"MarshalTest_UIntArrayInputFunction", "ua", "", 'O'},
    {"MarshalTest_Int64RetFunction", "", "l", 'O'},
    {"MarshalTest_Int64ArrayRetFunction", "", "la", 'O'},
    {"MarshalTest_Int64ArrayInputFunction", "la", "", 'O'},
    {"MarshalTest_DoubleRetFunction", "", "d", 'O'},
    {"MarshalTest_DoubleArrayRetFunction", "", "da", 'O'},
    {"MarshalTest_DoubleArrayInputFunction", "da", "", 'O'},
    {"MarshalTest_BoolRetFunction", "", "b", 'O'},
    {"MarshalTest_BoolArrayRetFunction", "", "ba", 'O'},
    {"MarshalTest_BoolArrayInputFunction", "ba", "", 'O'},
    {"MarshalTest_EnumRetFunction", "", "i", 'O'},
    {"MarshalTest_getIntValue", "", "i", 'G'},
    {"MarshalTest_setIntValue", "i", "", 'S'},
    {"MarshalTest_getIntValueArray", "", "ia", 'G'},
    {"MarshalTest_setIntValueArray", "ia", "", 'S'},
    {"MarshalTest_getBoolValue", "", "b", 'G'},
    {"MarshalTest_setBoolValue", "b", "", 'S'},
    {"MarshalTest_getBoolValueArray", "", "ba", 'G'},
    {"MarshalTest_setBoolValueArray", "ba", "", 'S'},
    {"MarshalTest_getInt64Value", "", "l", 'G'},
    {"MarshalTest_setInt64Value", "l", "", 'S'},
    {"MarshalTest_getInt64ValueArray", "", "la", 'G'},
    {"MarshalTest_setInt64ValueArray", "la", "", 'S'},
    {"MarshalTest_getStringValue", "", "s", 'G'},
    {"MarshalTest_setStringValue", "s", "", 'S'},
    {"MarshalTest_getStringValueArray", "", "sa", 'G'},
    {"MarshalTest_setStringValueArray", "sa", "", 'S'},
    {"MarshalTest_getDoubleValue", "", "d", 'G'},
    {"MarshalTest_setDoubleValue", "d", "", 'S'},
    {"MarshalTest_getDoubleValueArray", "", "da", 'G'},
    {"MarshalTest_setDoubleValueArray", "da", "", 'S'},
    {"MarshalTest_getUIntValue", "", "u", 'G'},
    {"MarshalTest_setUIntValue", "u", "", 'S'},
    {"MarshalTest_getUIntValueArray", "", "ua", 'G'},
    {"MarshalTest_setUIntValueArray", "ua", "", 'S'},
};

std::vector<std::string> codes(const char* list) {
    std::istringstream in(list);
    std::vector<std::string> out;
    for (std::string code; in >> code;) out.push_back(code);
    return out;
}

using Rng = std::mt19937_64;

std::u16string randomText(Rng& rng) {
    std::u16string text(rng() % 12, u'a');
    for (char16_t& c : text) c = static_cast<char16_t>(1 + rng() % 0xFFFF);  // no zero inside
    return text;
}

template <class T>
T randomScalar(Rng& rng) {
    if constexpr (std::is_same_v<T, bool>) {
        return rng() % 2 == 1;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return static_cast<uint8_t>(rng() % 2);  // a Bool array element within the contract
    } else if constexpr (std::is_same_v<T, double>) {
        const uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return std::isnan(v) ? 0.5 : v;
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return randomText(rng);
    } else {
        return static_cast<T>(rng());
    }
}

template <class T>
Value randomValue(Rng& rng, bool array) {
    if constexpr (std::is_same_v<T, bool>) {
        return randomScalar<T>(rng);
    } else {
        if (!array) return randomScalar<T>(rng);
        std::vector<T> values(rng() % 6);
        for (auto& v : values) v = randomScalar<T>(rng);
        return values;
    }
}

Value randomOf(const std::string& code, Rng& rng) {
    const bool array = code.size() == 2;
    switch (code[0]) {
        case 'b':
            return array ? randomValue<uint8_t>(rng, true) : randomValue<bool>(rng, false);
        case 'i':
            return randomValue<int32_t>(rng, array);
        case 'u':
            return randomValue<uint32_t>(rng, array);
        case 'l':
            return randomValue<int64_t>(rng, array);
        case 'd':
            return randomValue<double>(rng, array);
        default:
            return randomValue<std::u16string>(rng, array);
    }
}

void writeValue(CSStream& s, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (!std::is_same_v<V, std::monostate>) vncsappc::Wire<V>::write(s, v);
        },
        value);
}

// Reads one value of the code, as the .NET side would.
Value readValue(CSStream& s, const std::string& code) {
    Value v;
    switch (code[0]) {
        case 'b':
            v = code.size() == 2 ? Value(vncsappc::Wire<std::vector<uint8_t>>::read(s))
                                 : Value(s.readByte() != 0);
            break;
        case 'i':
            v = code.size() == 2 ? Value(vncsappc::Wire<std::vector<int32_t>>::read(s)) : Value(s.readInt());
            break;
        case 'u':
            v = code.size() == 2 ? Value(vncsappc::Wire<std::vector<uint32_t>>::read(s))
                                 : Value(s.readUInt());
            break;
        case 'l':
            v = code.size() == 2 ? Value(vncsappc::Wire<std::vector<int64_t>>::read(s)) : Value(s.readLong());
            break;
        case 'd':
            v = code.size() == 2 ? Value(vncsappc::Wire<std::vector<double>>::read(s))
                                 : Value(s.readDouble());
            break;
        default:
            v = code.size() == 2 ? Value(vncsappc::Wire<std::vector<std::u16string>>::read(s))
                                 : Value(s.readWideString());
    }
    return v;
}

std::string memberOf(const Signature& row) {
    const std::string name = row.name;
    return name.substr(name.find('_') + 1);
}

std::string classOf(const Signature& row) {
    const std::string name = row.name;
    return name.substr(0, name.find('_'));
}

// An input stream that tells what had been read of it when the export released it.
class ObservedStream : public CSStream {
public:
    explicit ObservedStream(int64_t* unread) : m_unread(unread) {}
    ~ObservedStream() override { *m_unread = static_cast<int64_t>(length() - readPosition()); }

private:
    int64_t* m_unread;
};

}  // namespace

class SignatureTest : public BridgeTest {
protected:
    void* objectOf(const Signature&) { return &m_test; }

    // The result as the .NET side reads it: false when it does not end exactly at its length.
    ::testing::AssertionResult parsesToItsEnd(const std::vector<uint8_t>& bytes, const Signature& row) {
        CSStream s;
        s.append(bytes.data(), bytes.size());
        const uint8_t status = s.readByte();
        if (status == 1) {
            for (const std::string& code : codes(row.results)) readValue(s, code);
        } else if (status == 0) {
            s.readWideString();
            s.readWideString();
        } else {
            return ::testing::AssertionFailure() << "status " << int(status);
        }
        if (s.failed() || s.remaining() != 0)
            return ::testing::AssertionFailure() << s.remaining() << " bytes left, failed " << s.failed();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SignatureTest, EveryExportReadsItsArgumentsWritesItsResultsAndRefusesEveryPrefix) {
    Rng rng(20270101);
    for (const Signature& row : kSignatures) {
        SCOPED_TRACE(row.name);
        for (int round = 0; round < 5; ++round) {
            recorder().reset();
            CSStream whole;
            std::string expectedCall = classOf(row) + "::" + memberOf(row) + "(";
            bool first = true;
            for (const std::string& code : codes(row.args)) {
                const Value v = randomOf(code, rng);
                writeValue(whole, v);
                expectedCall += (first ? "" : ", ") + vncsappc::fakes::describe(v);
                first = false;
            }
            expectedCall += ")";
            std::vector<uint8_t> expectedResult{1};
            const std::vector<std::string> results = codes(row.results);
            if (!results.empty()) {
                const Value answer = randomOf(results[0], rng);
                recorder().answer(memberOf(row), answer);
                CSStream r;
                writeValue(r, answer);
                expectedResult.insert(expectedResult.end(), r.buffer(), r.buffer() + r.length());
            }

            int64_t unread = -1;
            CSStream* input = nullptr;
            if (*row.args) {
                input = new ObservedStream(&unread);
                input->append(whole.buffer(), whole.length());
            }
            const Parsed result = parse(raw(row.name, objectOf(row), input));
            if (input) {
                EXPECT_EQ(unread, 0) << "the whole stream is consumed, no more";
            }
            EXPECT_EQ(calls(), std::vector<std::string>{expectedCall});
            if (row.variant == 'S') {
                EXPECT_TRUE(result.null);
            } else {
                ASSERT_FALSE(result.null);
                EXPECT_EQ(result.bytes, expectedResult);
                EXPECT_TRUE(parsesToItsEnd(result.bytes, row));
            }

            for (uint64_t cut = 0; cut < whole.length(); ++cut) {
                SCOPED_TRACE("prefix of " + std::to_string(cut) + " bytes");
                bool released = false;
                auto* prefix = new TrackedStream(&released);
                prefix->append(whole.buffer(), cut);
                const Parsed refused = parse(raw(row.name, objectOf(row), prefix));
                EXPECT_EQ(refused.status, 0);
                EXPECT_EQ(refused.message, u"Invalid argument stream");
                EXPECT_TRUE(released);
                EXPECT_TRUE(calls().empty());
            }
        }
    }
}

// Streams of every shape thrown at every export: each result parses and nothing leaks or reads
// out of bounds (the sanitizer build watches).
TEST_F(SignatureTest, MutatedStreamsStayWithinTheirBytes) {
    Rng rng(86);
    const std::size_t rows = std::size(kSignatures);
    for (int i = 0; i < 100000; ++i) {
        const Signature& row = kSignatures[rng() % rows];
        CSStream whole;
        for (const std::string& code : codes(row.args)) writeValue(whole, randomOf(code, rng));
        std::vector<uint8_t> data(whole.buffer(), whole.buffer() + whole.length());
        switch (rng() % 5) {
            case 0:  // flipped bytes
                for (int n = 0; n < 3 && !data.empty(); ++n)
                    data[rng() % data.size()] ^= static_cast<uint8_t>(rng());
                break;
            case 1:  // cut short
                data.resize(data.empty() ? 0 : rng() % data.size());
                break;
            case 2:  // trailing bytes
                for (int n = rng() % 9; n > 0; --n) data.push_back(static_cast<uint8_t>(rng()));
                break;
            case 3: {  // a huge or negative count where a value stood
                if (data.size() >= 4) {
                    const int32_t count = rng() % 2 ? -static_cast<int32_t>(rng() % 1000) : 0x7FFFFFF0;
                    std::memcpy(data.data() + rng() % (data.size() - 3), &count, 4);
                }
                break;
            }
            default:  // random bytes
                data.resize(rng() % 40);
                for (auto& b : data) b = static_cast<uint8_t>(rng());
        }
        m_stop = rng() % 20 == 0;
        m_trace = rng() % 50 == 0;
        bool released = false;
        TrackedStream* input = nullptr;
        if (*row.args) {
            input = new TrackedStream(&released);
            input->append(data.data(), data.size());
        }
        CSStream* out = raw(row.name, objectOf(row), input);
        if (input) {
            ASSERT_TRUE(released) << row.name;
        }
        if (!out) {
            ASSERT_EQ(row.variant, 'S') << row.name;
        } else {
            const Parsed result = parse(out);
            ASSERT_TRUE(parsesToItsEnd(result.bytes, row)) << row.name;
        }
        recorder().calls.clear();
    }
    traced();
}
