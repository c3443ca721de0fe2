#pragma once

#include "config/ConfigWrappers.h"

class AppConfig;

namespace config {

// The root of the loaded main configuration, for code that reaches its settings from the root on
// every access. The program sets it after loading (tests set a root made by the factory); null
// clears it. The holder keeps one reference. User-interface thread only, like every other access
// to the configuration.
void SetAppConfigRoot(AppConfig* root);
// A wrapper holding its own reference; empty while no root is set.
CIAppConfig GetAppConfigRoot();

}  // namespace config
