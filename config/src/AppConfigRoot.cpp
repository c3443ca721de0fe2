#include "config/AppConfigRoot.h"

#include "config/ConfigInterfaces.h"

namespace config {

namespace {

// Touched on the user-interface thread only.
AppConfig* g_root = nullptr;

}  // namespace

void SetAppConfigRoot(AppConfig* root) {
    if (root) root->AddRef();
    if (g_root) g_root->Release();
    g_root = root;
}

CIAppConfig GetAppConfigRoot() { return CIAppConfig(g_root, true); }

}  // namespace config
