// The small tool dialogs the frame runs: context lines and delta times for the views, the time
// offset of a view, the socket source and the About box.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "FocusKeeper.h"
#include "app/KeyBindings.h"
#include "app/ProgramVersion.h"
#include "app/frame/CMainFrame.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CDeltaTimeDialog.h"
#include "dialogs/CSocketDialog.h"
#include "dialogs/CTimeSettingsDlg.h"
#include "dialogs/CUserInputDialog.h"
#include "dialogs/CWaitKeyDialog.h"
#include "dialogs/ContextLinesDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/windows/Input.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/SocketLogSource.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

// Runs the frame's small modal dialogs and turns their answers into return values, view settings
// or opened views. RunToolDialog is the common path: it restores the focus afterwards and hands
// the dialog to a replaceable runner, falling back to DoModal while none is set. The runner lives
// in a function-local static, so it is shared by the whole process and not tied to one frame.
// Callers fill a dialog's inputs and callbacks before the run and read its fields only once it has
// returned.
CMainFrame::ToolDialogRunner& ToolRunner() {
    static CMainFrame::ToolDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetToolDialogRunner(ToolDialogRunner runner) { ToolRunner() = std::move(runner); }

intptr_t CMainFrame::RunToolDialog(CToolDialog& dialog) {
    // The window that had the focus has it again, whatever closed the dialog.
    const FocusKeeper focus;
    dialog.mainWindow = GetHwnd();
    return ToolRunner() ? ToolRunner()(dialog, GetHwnd()) : dialog.DoModal(GetHwnd());
}

// Cancelling and confirming an empty text both give an empty string, so a caller cannot tell the
// two apart.
std::u16string CMainFrame::AskUserInput(const std::u16string& title, const std::u16string& defaultValue) {
    CUserInputDialog dialog(title, defaultValue);
    return RunToolDialog(dialog) == plat::IDOK ? dialog.text : std::u16string();
}

plat::LResult CMainFrame::OnStartMacroFromKey(MapCall&) {
    CWaitKeyDialog dialog;
    dialog.findKeyBinding = [](bool alt, bool ctrl, bool shift, uint32_t key) {
        return FindKeyBinding(alt, ctrl, shift, key);
    };
    // The callback captures the frame and runs while the modal dialog is up, so the command is
    // carried out from inside RunToolDialog.
    dialog.runCommand = [this](const std::u16string& command) { RunMacroCommand(command); };
    RunToolDialog(dialog);
    return 0;
}

std::optional<std::pair<uint32_t, uint32_t>> CMainFrame::AskContextLines() {
    ContextLinesDialog dialog(m_config.get() ? m_config.getRecentSettings() : CIRecentSettings());
    if (RunToolDialog(dialog) != plat::IDOK) return std::nullopt;
    // The dialog holds 64-bit counts but the result is 32-bit: 5000000000 becomes 4294967295 here,
    // where a plain cast would wrap it to 705032704.
    const auto clamp = [](uint64_t n) { return uint32_t(std::min<uint64_t>(n, UINT32_MAX)); };
    return std::pair{clamp(dialog.linesBefore), clamp(dialog.linesBehind)};
}

std::optional<std::pair<int64_t, int64_t>> CMainFrame::AskDeltaTimeRange() {
    CDeltaTimeDialog dialog;
    if (RunToolDialog(dialog) != plat::IDOK) return std::nullopt;
    return std::pair{dialog.minDelta, dialog.maxDelta};
}

plat::LResult CMainFrame::OnTimeSettings(MapCall&) {
    CFileView* fileView = GetActiveView(true);
    CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
    // A missing view and a view without a time stamp format end the same way, with a status text
    // and no dialog.
    if (!view || !view->HasTimestampFormat()) {
        SetStatusPaneText(0, u"The file has no time stamps to set an offset for");
        return 0;
    }
    const CIRecentFileSetting& entry = view->GetRecentFile();
    CTimeSettingsDlg dialog(entry.get() ? CITimeSettings(entry.get()->GetTimeSettings(), false)
                                        : CITimeSettings());
    dialog.showHelpTopic = [this](std::u16string_view topic) { ShowHelpTopic(topic); };
    const intptr_t result = RunToolDialog(dialog);
    // Picking lines closes the dialog too, so the settings are applied for both results before the
    // host is given its new pick state.
    if (result == plat::IDOK || result == CTimeSettingsDlg::kPickLines) view->ApplyTimeSettings();
    if (result == CTimeSettingsDlg::kPickLines) {
        if (ViewHost* host = GetViewHost()) host->TimeOffsetPick() = TimeOffsetPickState{2, {-1, -1}};
    }
    return 0;
}

plat::LResult CMainFrame::OnOpenSocketSource(MapCall&) {
    CSocketDialog dialog;
    if (RunToolDialog(dialog) != plat::IDOK) return 0;
    const std::u16string& address = dialog.address;
    // A source that cannot listen would show a view that stays empty for ever: say why instead.
    std::u16string why;
    // A source returned here is a use that has to be given back exactly once: in the failure
    // branch below, or after the view has been opened.
    SocketLogSource* source = AcquireSocketLogSource(address, &why);
    if (source && !source->IsListening()) why = u"\"" + address + u"\": " + source->FailureReason();
    // This covers both failures: no source at all, with the reason written by the acquire call,
    // and a source that exists but does not listen, with its own reason.
    if (!source || !source->IsListening()) {
        if (source) ReleaseSocketLogSource(source);
        ShowMessageBox(u"No socket trace can listen at " + address + u"\n\n" + why, u"Open socket trace",
                       plat::MB_OK | plat::MB_ICONWARNING);
        return 0;
    }
    CIRecentFileSetting entry = FindRecentFileSetting(address, CFileView::kTypeSocket);
    if (entry.get()) OpenViewFromSetting(entry, true, false, false, false);
    // The view holds its own use of the source now.
    ReleaseSocketLogSource(source);
    return 0;
}

plat::LResult CMainFrame::OnAbout(MapCall&) {
    // GetKeyState is negative while a key is down. Ctrl, Shift and the environment variable are
    // all needed; with one of them absent the About box opens.
    const bool overview = plat::GetKeyState(plat::VK_CONTROL) < 0 && plat::GetKeyState(plat::VK_SHIFT) < 0 &&
                          std::getenv("AdditionalMacroPath") != nullptr;
    if (overview) {
        ShowIconView();
        return 0;
    }
    CAboutDlg dialog;
    dialog.versionText = GetProgramFileVersion();
    dialog.showHelpTopic = [this](std::u16string_view topic) { ShowHelpTopic(topic); };
    RunToolDialog(dialog);
    return 0;
}

}  // namespace vuna
