#include "views/PaneColorSet.h"

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "views/ViewHost.h"

namespace vuna {

PaneColorSet ReadPaneColorSet() {
    PaneColorSet colors;
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : config::GetAppConfigRoot();
    if (!config.get()) {
        return colors;
    }
    const CIAppearance appearance = config.getAppearance();
    if (appearance.get()) {
        ReadColoring(colors, appearance.getColoring());
    }
    return colors;
}

}  // namespace vuna
