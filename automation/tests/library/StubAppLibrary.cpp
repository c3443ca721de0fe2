// Stands in for libvncsappc: hands every registration to the test program that loaded it.
#include <dlfcn.h>

#include <cstdint>

namespace vna {
class Application;
class Creator;
}  // namespace vna

using Hook = void (*)(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);

extern "C" __attribute__((visibility("default"))) void registerApp(vna::Application* application,
                                                                   vna::Creator* creator, uint8_t* stop,
                                                                   uint8_t* logging, uint8_t* inCall) {
    if (auto hook = reinterpret_cast<Hook>(dlsym(RTLD_DEFAULT, "VunaTestRegisterApp")))
        hook(application, creator, stop, logging, inCall);
}
