#include "app/EntrySwitch.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/CommandLineHandOver.h"
#include "app/DesktopRegistration.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SingleInstance.h"

namespace vuna {
namespace {

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = char16_t(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z') y = char16_t(y - u'a' + u'A');
        if (x != y) return false;
    }
    return true;
}

struct EntrySwitchName {
    std::u16string_view name;
    EntrySwitch kind;
};

constexpr EntrySwitchName kEntrySwitches[] = {
    {u"/ACTIVATE", EntrySwitch::Activate},    {u"/UnregServer", EntrySwitch::UnregServer},
    {u"/RegServer", EntrySwitch::RegServer},  {u"/Automation", EntrySwitch::Automation},
    {u"/Embedding", EntrySwitch::Automation},
};

constexpr int kActivateAttempts = 20;
constexpr std::chrono::milliseconds kActivatePause{100};

}  // namespace

EntrySwitch FindEntrySwitch(const std::vector<std::u16string>& arguments) {
    if (arguments.empty()) return EntrySwitch::None;
    for (const EntrySwitchName& s : kEntrySwitches)
        if (EqualsIgnoringCase(arguments.back(), s.name)) return s.kind;
    return EntrySwitch::None;
}

std::vector<std::u16string> ArgumentsAfterEntrySwitch(std::vector<std::u16string> arguments) {
    if (FindEntrySwitch(arguments) == EntrySwitch::Automation) arguments.pop_back();
    return arguments;
}

std::optional<int> RunEntrySwitch(EntrySwitch entrySwitch, const std::u16string& executable) {
    switch (entrySwitch) {
        case EntrySwitch::None:
        case EntrySwitch::Automation:
            return std::nullopt;
        case EntrySwitch::RegServer:
            if (!RegisterSessionFileType(true, executable) || !UpdateServerRegistration(true, executable)) {
                std::fprintf(stderr,
                             "vuna: the desktop entry or the bus services could not be written under %s\n",
                             Orvik::toUtf8(plat::DesktopIntegration::DataHome()).c_str());
                return 1;
            }
            return 0;
        case EntrySwitch::UnregServer: {
            // Both are removed even when one of them fails.
            const bool entry = RegisterSessionFileType(false, executable);
            const bool services = UpdateServerRegistration(false, executable);
            if (!entry || !services) {
                std::fprintf(stderr,
                             "vuna: the desktop entry or the bus services could not be removed from %s\n",
                             Orvik::toUtf8(plat::DesktopIntegration::DataHome()).c_str());
                return 1;
            }
            return 0;
        }
        case EntrySwitch::Activate: {
            plat::Shell::StartProcess({executable});
            plat::SingleInstance instance(CommandLineHandOver::InstanceFolder(executable));
            for (int attempt = 0; attempt < kActivateAttempts; ++attempt) {
                if (instance.SendActivate() == plat::SingleInstance::Result::Delivered) break;
                std::this_thread::sleep_for(kActivatePause);
            }
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace vuna
