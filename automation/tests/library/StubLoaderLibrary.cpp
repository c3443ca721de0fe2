// Stands in for libvncsload: its connector is the one the test program that loaded it offers.
#include <dlfcn.h>

#include "vncsload/CsConnector.h"

extern "C" __attribute__((visibility("default"))) CsConnector* GetCsConnector() {
    auto hook = reinterpret_cast<CsConnector* (*)()>(dlsym(RTLD_DEFAULT, "VunaTestGetCsConnector"));
    return hook ? hook() : nullptr;
}
