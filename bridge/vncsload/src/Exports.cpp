// The two exports of libvncsload.
#include "CsConnectorImpl.h"

#define VNCSLOAD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Never destroyed: vuna keeps the pointer for the life of the process.
vncsload::CsConnectorImpl* g_connector = nullptr;

}  // namespace

VNCSLOAD_EXPORT CsConnector* GetCsConnector() {
    if (!g_connector) {
        vncsload::MonoRuntime::instance();
        g_connector = new vncsload::CsConnectorImpl;
    }
    return g_connector;
}

VNCSLOAD_EXPORT void Test(int32_t) {}
