#include "app/DesktopRegistration.h"

#include <vector>

#include "platform/shell/DesktopIntegration.h"

namespace vuna {
namespace {

struct BusService {
    std::u16string_view name;
    std::u16string_view description;
};

// The classes peers create; the member tables are compiled in, so no type library is named.
constexpr BusService kBusServices[] = {
    {u"Vuna.Application", u"Application Class {F0EB89AB-9C1A-4977-A065-3EA15EEA9509} Vuna.Application.1"},
    {u"Vuna.ScriptHost", u"ScriptHost Class {80DBC220-D12E-4E3D-A402-3DC236C9B724} Vuna.ScriptHost.1"},
};

// The tokens of the text as extensions, blank-separated again for the desktop layer.
std::u16string NormalizedList(std::u16string_view text) {
    std::u16string out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(u' ', at);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string extension = NormalizeExtension(text.substr(at, end - at));
        if (!extension.empty()) {
            if (!out.empty()) out += u' ';
            out += extension;
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

std::u16string NormalizeExtension(std::u16string_view token) {
    std::u16string out;
    for (const char16_t c : token)
        if (c != u'*' && c != u' ') out += c;
    if (!out.empty() && out.front() != u'.') out.insert(out.begin(), u'.');
    return out;
}

bool UpdateServerRegistration(bool registering, const std::u16string& executable) {
    bool done = true;
    for (const BusService& service : kBusServices) {
        const bool ok = registering ? plat::DesktopIntegration::RegisterDBusService(
                                          service.name, executable, {u"/Automation"}, service.description)
                                    : plat::DesktopIntegration::UnregisterDBusService(service.name);
        done = done && ok;
    }
    return done;
}

bool RegisterSessionFileType(bool registering, const std::u16string& executable) {
    return registering ? plat::DesktopIntegration::RegisterApplication(executable)
                       : plat::DesktopIntegration::UnregisterApplication();
}

bool RegisterLogFileTypes(std::u16string_view extensions, bool registering) {
    const std::u16string list = NormalizedList(extensions);
    if (list.empty()) return true;
    return registering ? plat::DesktopIntegration::UpdateOpenWithRegistration(u"", list)
                       : plat::DesktopIntegration::UpdateOpenWithRegistration(list, u"");
}

bool UpdateOpenWithRegistration(std::u16string_view oldText, std::u16string_view newText) {
    return plat::DesktopIntegration::UpdateOpenWithRegistration(NormalizedList(oldText),
                                                                NormalizedList(newText));
}

}  // namespace vuna
