#pragma once

#include <string>

#include "app/InstallPaths.h"

namespace vuna {

// What the update command works with: the installation it replaces, the build it is and the
// package address of the offered version.
struct UpdateSetup {
    InstallPaths paths;
    bool build64 = sizeof(void*) == 8;
    std::u16string architecture;
    // The address of the new version's package; empty while no newer version is known.
    std::u16string offeredAddress;
    // The public key (PEM) every package must be signed with; empty: no package is accepted.
    std::string signingKey;

    // The running program's installation, its architecture and the key it was built with.
    static UpdateSetup ForThisProgram();
};

}  // namespace vuna
