#include "MacroTestSupport.h"

using vuna::macrotest::StubCalls;

// Found by the stub libraries in the test program.
extern "C" __attribute__((visibility("default"))) void VunaTestRegisterApp(void* application, void* creator,
                                                                           uint8_t* stop, uint8_t* logging,
                                                                           uint8_t* inCall) {
    StubCalls::Get().registrations.push_back({application, creator, stop, logging, inCall});
}

extern "C" __attribute__((visibility("default"))) CsConnector* VunaTestGetCsConnector() {
    ++StubCalls::Get().connectorRequests;
    return StubCalls::Get().connector;
}
