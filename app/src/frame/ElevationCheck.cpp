#include "app/frame/ElevationCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "orvik/TextConvert.h"
#include "platform/Shell.h"

namespace vuna {

ElevationCheck ElevationCheck::System() {
    ElevationCheck check;
    check.isElevated = [] { return plat::Shell::IsElevated(); };
    check.isAdministrator = [] { return plat::Shell::IsUserAdministrator(); };
    check.needsElevation = [](const std::u16string& path) {
        const std::string file = Orvik::toUtf8(path);
        return !file.empty() && ::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK) != 0 &&
               errno == EACCES;
    };
    check.startElevated = [](const std::vector<std::u16string>& argv) {
        return plat::Shell::StartElevated(argv);
    };
    return check;
}

std::vector<std::u16string> ElevationCheck::RestartArguments(const std::u16string& executable) {
    // The elevating tool clears the environment: the display goes along as arguments of env.
    std::vector<std::u16string> argv{u"env"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        if (const char* value = std::getenv(name); value && *value)
            argv.push_back(Orvik::fromUtf8(std::string(name) + "=" + value));
    }
    argv.push_back(executable);
    return argv;
}

}  // namespace vuna
