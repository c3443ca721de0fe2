#pragma once

#include "config/ConfigFiles.h"

namespace vuna {

struct InstallPaths;

// Loads the main configuration of the user data folder (a missing file from "Default.cfg" of the
// common data folder), makes its root the process-wide one and tells the user, once, when a
// damaged file was replaced by the defaults. Debug messages never stay on across a restart.
config::ConfigFiles::File LoadConfiguration(const InstallPaths& paths);

// Writes the configuration at the end of a run, atomically. A failure is reported on stderr and in
// the debug log; false then.
bool SaveConfiguration(const config::ConfigFiles::File& file);

}  // namespace vuna
