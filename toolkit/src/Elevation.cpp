#include "toolkit/Elevation.h"

#include "orvik/DebugMessenger.h"
#include "platform/shell/Shell.h"

namespace vuna {
namespace {

ElevationIdentity& Identity() {
    static ElevationIdentity identity;
    return identity;
}

bool StartWithRights(std::vector<std::u16string> argv, bool elevate) {
    return elevate ? plat::Shell::StartElevated(argv) : plat::Shell::StartProcess(argv);
}

}  // namespace

void SetElevationIdentity(const ElevationIdentity& identity) { Identity() = identity; }

bool IsRunningAsAdmin() {
    const ElevationIdentity& identity = Identity();
    return identity.isElevated ? identity.isElevated() : plat::Shell::IsElevated();
}

bool IsUserAdministrator() {
    const ElevationIdentity& identity = Identity();
    return identity.isUserAdministrator ? identity.isUserAdministrator() : plat::Shell::IsUserAdministrator();
}

bool RestartElevated(plat::Hwnd) {
    if (IsRunningAsAdmin()) return false;
    const std::u16string self = plat::Shell::GetExecutablePath();
    if (self.empty() || !plat::Shell::StartElevated({self})) {
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelWarning,
                                                          u"RestartElevated: could not restart %s", self);
        return false;
    }
    return true;
}

bool RunElevated(std::u16string_view file, std::u16string_view parameters) {
    std::vector<std::u16string> argv{std::u16string(file)};
    for (std::u16string& argument : SplitParameters(parameters)) argv.push_back(std::move(argument));
    if (file.empty() || !StartWithRights(argv, !IsRunningAsAdmin())) {
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelWarning, u"RunElevated: could not start %s", std::u16string(file));
        return false;
    }
    return true;
}

std::vector<std::u16string> SplitParameters(std::u16string_view text) {
    std::vector<std::u16string> out;
    std::u16string current;
    bool inArgument = false;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (!quoted && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')) {
            if (inArgument) {
                out.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == u'\\') {
            size_t slashes = 0;
            while (i < text.size() && text[i] == u'\\') {
                ++slashes;
                ++i;
            }
            if (i < text.size() && text[i] == u'"') {
                current.append(slashes / 2, u'\\');
                if (slashes % 2 == 1) {
                    current += u'"';
                    ++i;
                }
                // An even count leaves the quote to group.
            } else {
                current.append(slashes, u'\\');
            }
            continue;
        }
        if (c == u'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument) out.push_back(std::move(current));
    return out;
}

}  // namespace vuna
