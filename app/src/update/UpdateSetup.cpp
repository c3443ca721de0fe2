/*
 * Gathers what an update needs to know about this program: install paths, architecture and signing
 * key.
 */
#include "app/update/UpdateSetup.h"

#include "app/update/UpdatePackage.h"
#include "UpdateSigningKey.h"

namespace vuna {

UpdateSetup UpdateSetup::ForThisProgram() {
    UpdateSetup setup;
    setup.paths = InstallPaths::Get();
    setup.architecture = BuildArchitecture();
    setup.signingKey = kUpdateSigningKey;
    return setup;
}

}  // namespace vuna
