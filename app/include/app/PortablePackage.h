#pragma once

#include <string>
#include <vector>

namespace vuna {

// What a portable package is made from.
struct PortableSources {
    std::u16string programFolder;
    // The program and its shared libraries: the only files of the program folder that go along.
    std::vector<std::u16string> programFiles;
    // The folder of the main configuration file.
    std::u16string dataFolder;
    std::u16string commonDataFolder;
};

struct PortableOutcome {
    // "<target>/vuna_portable" once it was made.
    std::u16string packageFolder;
    // Why nothing was done; empty when the package was made.
    std::u16string refusal;
    // What could not be copied (paths of the sources).
    std::vector<std::u16string> failures;
};

// The program "vuna" beside executable and the shared libraries of the program (orvik and the
// two bridge libraries) that the process loaded or that lie beside it or in "../lib".
std::vector<std::u16string> FindProgramFiles(const std::u16string& executable);

// Writes "<target>/vuna_portable": the program files with the "PORTABLE" marker, the data folder
// under "data", the shared data's code pages, help, redistributables and macros under
// "programdata". A target inside the program, data or shared data folder is refused, and so is
// an existing "vuna_portable" that is not an earlier package.
PortableOutcome CreatePortablePackage(const PortableSources& sources, const std::u16string& target);

}  // namespace vuna
