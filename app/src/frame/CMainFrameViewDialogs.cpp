// The views' dialogs that the program does not have yet.
#include "app/frame/CMainFrame.h"

namespace vuna {

CIStoredHighlightFilter CMainFrame::EditHighlightFilter(const CIStoredHighlightFilter&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return {};
}

CIStoredAliases CMainFrame::EditAliases(const CIStoredAliases&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return {};
}

}  // namespace vuna
