#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "config/ConfigWrappers.h"

namespace vuna {

struct InstallPaths;

// What the preparation of the configuration works with besides the configuration itself.
struct DefaultConfigContext {
    std::u16string executablePath;
    std::u16string userDataFolder;
    // The shipped data: the sample and user macros and the macro interfaces.
    std::u16string commonDataFolder;
    bool portable = false;
    uint32_t programVersion = 0;
    std::u16string programVersionText;
    // The desktop uses a dark colour scheme.
    std::function<bool()> desktopIsDark;
    // Tells the desktop about the program; false when that failed.
    std::function<bool(const std::u16string& executable)> registerDesktopEntry;

    // The installation's folders, this program's version and the desktop's own answers.
    static DefaultConfigContext ForInstallation(const InstallPaths& paths);
};

// Every colour of the set to the dark scheme (the markup colours stay), or every colour back to
// its default.
void ApplyColorScheme(CIVunaColoring coloring, bool dark);

// Brings the loaded configuration into the shape the main frame expects: what a new
// installation lacks, ids for gallery entries, settings of older versions in their current form,
// the shipped macros in the user's folder and the version that stored it last. A configuration
// that needs nothing is left unmodified; nothing is reported.
void CreateDefaultConfig(CIAppConfig config, const DefaultConfigContext& context);

}  // namespace vuna
