#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BridgeLibrary.h"
#include "CallRecorder.h"
#include "FakeApplication.h"
#include "FakeMarshalTest.h"
#include "TraceCapture.h"
#include "automation/Creator.h"
#include "vncsappc/CSStream.h"

namespace vncsappc::testing {

using fakes::recorder;

// An input stream that notes when the export released it.
class TrackedStream : public CSStream {
public:
    explicit TrackedStream(bool* released) : m_released(released) {}
    ~TrackedStream() override { *m_released = true; }

private:
    bool* m_released;
};

// A result as the .NET side reads it.
struct Parsed {
    bool null = true;
    uint8_t status = 0xFF;
    std::u16string message;
    std::u16string source;
    std::vector<uint8_t> bytes;  // the whole stream
};

// The library opened once, as the program opens it; each test registers its own fakes and flags.
class BridgeTest : public ::testing::Test {
protected:
    using Export0 = CSStream*(void*);
    using Export1 = CSStream*(void*, CSStream*);
    using Register = void(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);

    static const fakes::BridgeLibrary& library();

    void SetUp() override;
    void TearDown() override;
    void registerFlags();

    // Calls an export; with build, an input stream filled by it is handed over.
    CSStream* raw(const char* name, void* object, CSStream* input = nullptr);
    Parsed call(const char* name, void* object, const std::function<void(CSStream&)>& build = nullptr);
    Parsed parse(CSStream* result);
    std::vector<std::string> traced() { return m_capture.take(); }
    std::vector<std::string> calls() { return recorder().take(); }

    uint8_t m_stop = 0;
    uint8_t m_trace = 0;
    uint8_t m_inCall = 0;
    fakes::FakeApplication m_application;
    fakes::FakeMarshalTest m_test;
    fakes::TraceCapture m_capture{3};
};

std::vector<uint8_t> bytes(std::initializer_list<int> values);
// Status byte 0, the message and the source.
std::vector<uint8_t> failureBytes(std::u16string_view message, std::u16string_view source);

}  // namespace vncsappc::testing
