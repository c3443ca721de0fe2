// The views' dialogs that the program does not have yet.
#include "app/frame/CMainFrame.h"

namespace vuna {

CIStoredAliases CMainFrame::EditAliases(const CIStoredAliases&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return {};
}

}  // namespace vuna
