#include "orvik/ProcessServices.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "orvik/TextConvert.h"

namespace {
constexpr std::size_t kEnvBufferSize = 1024;
}

std::u16string getEnvVar(const char16_t* name) {
    if (!name || !*name) return {};
    const char* value = std::getenv(Orvik::toUtf8(name).c_str());
    if (!value) return {};
    std::u16string result = Orvik::fromUtf8(value);
    // The value must fit the buffer with its terminator.
    if (result.size() >= kEnvBufferSize) return {};
    return result;
}

std::u16string getModuleFileName() {
    // The whole path, however long: a truncated path would name another file.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return Orvik::fromUtf8(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

void DLL_Process_Detach() {}
