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

std::optional<std::vector<std::u16string>> CMainFrame::ChooseAppendFiles(const std::vector<std::u16string>&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return std::nullopt;
}

}  // namespace vuna
