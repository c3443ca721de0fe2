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

PaneLineColors LineKindColors(const PaneColorSet& colors, int32_t kind) {
    switch (kind) {
        case 1:
            return {colors.outputGoodFg, colors.outputGoodBg};
        case 2:
            return {colors.outputWarningFg, colors.outputWarningBg};
        case 3:
            return {colors.outputErrorFg, colors.outputErrorBg};
        default:
            return {colors.standardFg, colors.standardBg};
    }
}

}  // namespace vuna
