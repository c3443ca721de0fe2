#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vuna {

// The program's folders and files, fixed for the life of the process. Every entry is absolute.
struct InstallPaths {
    std::u16string executablePath;
    std::u16string programFolder;
    std::u16string userDataFolder;
    std::u16string commonDataFolder;
    std::u16string macroFolder;
    // The program's own libraries (the .NET bridge): the "lib" folder beside the program's "bin",
    // or the folder the environment's VUNA_LIBRARY_FOLDER names.
    std::u16string libraryFolder;
    std::u16string commonMacroCodeFile;
    std::u16string sharedFolder;
    std::u16string helpFolder;  // HTML pages "Files/<32 hex>.html"
    std::u16string mainConfigFile;
    std::u16string localConfigFile;
    std::u16string userUploadFile;
    std::u16string tempFilesList;
    std::u16string encodingsFolder;
    std::u16string cacheFolder;  // empty in a portable installation: no line-information cache
    bool portable = false;

    // The process-wide record, built on first use from the running executable.
    static const InstallPaths& Get();
};

// The value of an environment variable; empty when it is not set or longer than 4095 units.
std::u16string GetEnvironmentString(std::u16string_view name);

// Fills paths for the executable. The shipped macros are copied into a missing macro folder of an
// installed program.
void SetupInstallPaths(InstallPaths& paths, std::u16string_view executable);

}  // namespace vuna
