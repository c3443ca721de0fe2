// "Macros...": the macro dialog over the program's macro engine.

#include <string>
#include <utility>

#include "FocusKeeper.h"
#include "app/InstallPaths.h"
#include "app/KeyBindings.h"
#include "app/frame/CMainFrame.h"
#include "automation/MacroDialog.h"
#include "automation/ScriptingEngine.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"

namespace vuna {
namespace {

CMainFrame::MacroDialogRunner& DialogRunner() {
    static CMainFrame::MacroDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetMacroDialogRunner(MacroDialogRunner runner) { DialogRunner() = std::move(runner); }

plat::LResult CMainFrame::OnMacros(MapCall&) {
    // Without an engine no macro is loaded: the dialog lists none, and still shows the errors.
    ScriptingEngine* const current = ScriptingEngine::Current();
    MacroDialogEngine engine = current ? MacroDialogEngine::Of(*current) : MacroDialogEngine{};
    if (!current) engine.reload = [](bool force) { return MacroRuntime::ReloadMacros(force); };
    const InstallPaths& paths = InstallPaths::Get();
    MacroDialogEnvironment environment;
    environment.macroFolder = paths.macroFolder;
    environment.programFolder = paths.programFolder;
    environment.projectFolder = paths.userDataFolder;
    environment.keyForCommand = [](const std::u16string& command) { return KeyForCommand(command); };
    environment.bindKey = [](const std::u16string& command, const std::u16string& key) {
        BindKey(command, key);
    };

    std::u16string chosen;
    {
        const FocusKeeper focus;
        CMacroDialog dialog(std::move(engine), std::move(environment));
        const plat::Hwnd foreground = plat::GetForegroundWindow();
        const plat::Hwnd owner = foreground && plat::IsWindow(foreground) ? foreground : GetHwnd();
        dialog.mainWindow = GetHwnd();
        const intptr_t result = DialogRunner() ? DialogRunner()(dialog, owner) : dialog.DoModal(owner);
        if (result == CMacroDialog::kExecuteId) chosen = dialog.chosenName;
    }
    if (!chosen.empty()) RunMacro(chosen);
    return 0;
}

}  // namespace vuna
