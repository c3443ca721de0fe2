// The views' dialogs that the program does not have yet.
#include "app/frame/CMainFrame.h"

namespace vuna {

CIStoredContentFilter CMainFrame::EditContentFilter(const CIStoredContentFilter&, const std::u16string&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return {};
}

CIStoredHighlightFilter CMainFrame::EditHighlightFilter(const CIStoredHighlightFilter&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return {};
}

CIStoredAliases CMainFrame::EditAliases(const CIStoredAliases&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return {};
}

std::optional<std::pair<uint32_t, uint32_t>> CMainFrame::AskContextLines() {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return std::nullopt;
}

std::optional<std::pair<int64_t, int64_t>> CMainFrame::AskDeltaTimeRange() {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return std::nullopt;
}

bool CMainFrame::EditProcessSettings(const CIRecentFileSetting&) {
    SetStatusPaneText(0, kNotAvailablePrompt);
    return false;
}

}  // namespace vuna
