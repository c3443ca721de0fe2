#include "BridgeFixture.h"

#include <cstring>

namespace vncsappc::testing {

const fakes::BridgeLibrary& BridgeTest::library() {
    static const fakes::BridgeLibrary opened(VNCSAPPC_LIBRARY);
    return opened;
}

void BridgeTest::SetUp() {
    ASSERT_TRUE(library().loaded()) << library().error();
    recorder().reset();
    registerFlags();
}

void BridgeTest::TearDown() {
    library().symbol<Register>("registerApp")(nullptr, nullptr, nullptr, nullptr, nullptr);
    recorder().reset();
}

void BridgeTest::registerFlags() {
    library().symbol<Register>("registerApp")(&m_application, nullptr, &m_stop, &m_trace, &m_inCall);
}

CSStream* BridgeTest::raw(const char* name, void* object, CSStream* input) {
    void* function = library().find(name);
    EXPECT_NE(function, nullptr) << name;
    if (!function) return nullptr;
    if (input) return reinterpret_cast<Export1*>(function)(object, input);
    return reinterpret_cast<Export1*>(function)(object, nullptr);
}

Parsed BridgeTest::call(const char* name, void* object, const std::function<void(CSStream&)>& build) {
    CSStream* input = nullptr;
    if (build) {
        input = new CSStream;
        build(*input);
    }
    return parse(raw(name, object, input));
}

Parsed BridgeTest::parse(CSStream* result) {
    Parsed out;
    if (!result) return out;
    out.null = false;
    out.bytes.assign(result->buffer(), result->buffer() + result->length());
    CSStream copy;
    copy.append(out.bytes.data(), out.bytes.size());
    out.status = copy.readByte();
    if (out.status == 0) {
        out.message = copy.readWideString();
        out.source = copy.readWideString();
    }
    library().symbol<void(CSStream*)>("releaseStream")(result);
    return out;
}

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::vector<uint8_t> failureBytes(std::u16string_view message, std::u16string_view source) {
    CSStream s;
    s.appendBool(false);
    s.appendString(message);
    s.appendString(source);
    return {s.buffer(), s.buffer() + s.length()};
}

}  // namespace vncsappc::testing
