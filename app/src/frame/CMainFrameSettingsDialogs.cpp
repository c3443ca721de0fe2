// The frame's commands that open the preferences, the find-speed dialog and the process settings
// dialog.
#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/FrameSettingsListHost.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/CPerfTestDlg.h"
#include "dialogs/CProcessDialog.h"
#include "dialogs/CSettingsDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/windows/Focus.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Input.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// This and the two functions below keep a replaceable runner in a local static, which is created
// on first use and so does not depend on the order of static initialization. While a runner is
// empty, the dialog is shown with DoModal.
CMainFrame::PerfTestDialogRunner& PerfTestRunner() {
    static CMainFrame::PerfTestDialogRunner runner;
    return runner;
}

CMainFrame::ProcessDialogRunner& ProcessRunner() {
    static CMainFrame::ProcessDialogRunner runner;
    return runner;
}

CMainFrame::SettingsDialogRunner& SettingsRunner() {
    static CMainFrame::SettingsDialogRunner runner;
    return runner;
}

// The dialogs' Help buttons open the topic in the program's help.
void InstallDialogHelp() {
    // Installed before each dialog of this file is run; a repeated call sets the same handler
    // again. The help folder is looked up when a topic is asked for, not here.
    SetDialogHelpHandler([](std::u16string_view topic) {
        plat::HelpViewer::ShowTopic(InstallPaths::Get().helpFolder, topic);
    });
}

// Shared by opening a new process view and by editing an existing one, so both get the help
// handler and the replaceable runner.
intptr_t RunProcessDialog(CProcessDialog& dialog, plat::Hwnd owner) {
    InstallDialogHelp();
    return ProcessRunner() ? ProcessRunner()(dialog, owner) : dialog.DoModal(owner);
}

}  // namespace

void CMainFrame::SetPerfTestDialogRunner(PerfTestDialogRunner runner) {
    PerfTestRunner() = std::move(runner);
}

void CMainFrame::SetProcessDialogRunner(ProcessDialogRunner runner) { ProcessRunner() = std::move(runner); }

void CMainFrame::SetSettingsDialogRunner(SettingsDialogRunner runner) {
    SettingsRunner() = std::move(runner);
}

intptr_t CMainFrame::RunPerfTestDialog() {
    InstallDialogHelp();
    CPerfTestDlg dialog;
    dialog.mainWindow = GetHwnd();
    const plat::Hwnd active = plat::GetForegroundWindow();
    // The foreground window owns the dialog, so it lies above whatever window the user is working
    // in; the frame steps in when there is none.
    const plat::Hwnd owner = active ? active : GetHwnd();
    return PerfTestRunner() ? PerfTestRunner()(dialog, owner) : dialog.DoModal(owner);
}

plat::LResult CMainFrame::OnPerformanceTest(MapCall&) {
    RunPerfTestDialog();
    return 0;
}

// With the hidden keys held down the command opens the find-speed dialog instead. The keys are
// tested first, before anything else can take time and the user lets go of them.
plat::LResult CMainFrame::OnPreferences(MapCall&) {
    if (CSettingsDialog::HiddenKeysDown()) {
        RunPerfTestDialog();
        return 0;
    }
    InstallDialogHelp();
    CFileView* view = GetActiveView(false);
    CLargeFileView* logView = view ? view->GetLogView() : nullptr;
    // Stays null without an active view or log view; the dialog is opened all the same and
    // receives the null pointer.
    const VirtualLineFile* lineFile = logView ? logView->GetLineFile() : nullptr;
    const plat::Hwnd focus = plat::GetFocus();
    {
        // The host is declared before the dialog, which holds its address, so it is destroyed
        // after it.
        FrameSettingsListHost host(*this);
        CSettingsDialog dialog(m_config, lineFile, {GetHwnd(), &host, EditDialogBusyFlag()});
        const plat::Hwnd active = plat::GetForegroundWindow();
        const plat::Hwnd owner = active ? active : GetHwnd();
        if (SettingsRunner())
            SettingsRunner()(dialog, owner);
        else
            dialog.DoModal(owner);
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return 0;
}

// Creates the entry first and lets the dialog edit it in place. OK opens a view from it, and any
// other result takes it out of the recent list again.
plat::LResult CMainFrame::OnOpenProcessView(MapCall&) {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return 0;
    CIRecentFileSetting entry(recent->AddNewRecentFileSetting(), false);
    if (!entry.get()) return 0;
    entry.setType(CFileView::kTypePerflog);
    intptr_t result = plat::IDCANCEL;
    {
        CProcessDialog dialog(entry);
        dialog.mainWindow = GetHwnd();
        const plat::Hwnd active = plat::GetForegroundWindow();
        result = RunProcessDialog(dialog, active ? active : GetHwnd());
        // The dialog goes here: its list hands its memory of names to the dictionary.
    }
    if (result != plat::IDOK) {
        // Without this, each cancelled dialog would leave an unfinished entry among the recent
        // files.
        recent->RemoveRecentFileSetting(entry.get());
        return 0;
    }
    // A process view has no file, so the name of its process setting serves as both paths. It is
    // read after the dialog, which may have changed it; a missing name becomes an empty string.
    const CIProcessSetting settings(entry.get()->GetProcessSetting(), false);
    const std::u16string name = settings.get() && settings.getName() ? settings.getName() : u"";
    entry.setFilePath(name.c_str());
    entry.setCurrentPath(name.c_str());
    OpenViewFromSetting(entry, true, true, false, false);
    return 0;
}

// Edits an entry that exists already, so unlike OnOpenProcessView it removes nothing on cancel.
// True means that the dialog ended with OK; an empty entry gives false without a dialog.
bool CMainFrame::EditProcessSettings(const CIRecentFileSetting& entry) {
    if (!entry.get()) return false;
    const plat::Hwnd focus = plat::GetFocus();
    intptr_t result = plat::IDCANCEL;
    {
        // The inner block destroys the dialog before the focus is handed back.
        CProcessDialog dialog(entry);
        dialog.mainWindow = GetHwnd();
        const plat::Hwnd active = plat::GetForegroundWindow();
        result = RunProcessDialog(dialog, active ? active : GetHwnd());
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return result == plat::IDOK;
}

}  // namespace vuna
