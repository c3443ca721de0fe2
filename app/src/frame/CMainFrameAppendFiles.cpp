// Edit > Append more file(s)...: the append files dialog that the view asks for.

#include "app/frame/CMainFrame.h"
#include "dialogs/CAppendFilesDialog.h"
#include "platform/core/Codes.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"

namespace vuna {
namespace {

CMainFrame::AppendFilesDialogRunner& Runner() {
    static CMainFrame::AppendFilesDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetAppendFilesDialogRunner(AppendFilesDialogRunner runner) { Runner() = std::move(runner); }

std::optional<std::vector<std::u16string>> CMainFrame::ChooseAppendFiles(
    const std::vector<std::u16string>& files) {
    if (files.empty()) return std::nullopt;
    std::vector<std::u16string> patterns;
    if (m_config.get())
        for (uint64_t i = 0; i < m_config.getDateTimePatternCount(); ++i)
            if (const char16_t* p = m_config.getDateTimePatternAt(i)) patterns.emplace_back(p);
    CAppendFilesDialog dialog(files.front(), patterns);
    dialog.showHelp = [this](std::u16string_view topic) { ShowHelpTopic(topic); };
    plat::Hwnd owner = plat::GetForegroundWindow();
    if (!owner || !plat::IsWindow(owner)) owner = GetHwnd();
    const intptr_t result = Runner() ? Runner()(dialog, owner) : dialog.DoModal(owner);
    if (result != plat::IDOK) return std::nullopt;
    return dialog.Result();
}

}  // namespace vuna
