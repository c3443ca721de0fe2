// The hover popup's text from the macros of the view's connection.
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"

namespace vuna {

std::vector<std::u16string> CLargeFileView::GetHoverPopupLines(int64_t line, int32_t width) {
    if (!m_macroConnection || !m_macroConnection->runtime || !HasMacroHandler(MacroHandler::DisplayPopup) ||
        width <= 0 || line < 0 || line >= GetLineCount() || !PrepareLine(line, true)) {
        return {};
    }
    const std::u16string text = m_lineInfo.content;
    const bool before = MacroCallInProgress();
    SetMacroCallInProgress(true);
    std::vector<std::u16string> lines =
        m_macroConnection->runtime->DisplayPopup(m_macroConnection->connectionId, text, line, width);
    SetMacroCallInProgress(before);
    return lines;
}

}  // namespace vuna
