#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace vuna {

// The flags and the entries of the macro runtime as the frame sees them. The flags are
// process-wide, the automation layer's own objects; the .NET bridge and the script host read them
// from their own threads. The
// runner and the engine's hooks are set and called on the user-interface thread only.
class MacroRuntime {
public:
    // A macro runs.
    static std::atomic<bool>& Running();
    // A running macro is asked to stop.
    static std::atomic<bool>& StopRequested();
    // An automation call is in progress.
    static std::atomic<bool>& CallInProgress();
    // Automation asked for no message boxes (Application.DisableMessageBoxes).
    static std::atomic<bool>& MessageBoxesDisabled();
    // The automation layers write their call traces ("/SCRIPTLOGGING", Application.AutomationLogging).
    static std::atomic<bool>& AutomationLogging();

    using Runner = std::function<void(const std::u16string& name)>;
    // Where the frame's macro runs go; without a runner a run does nothing.
    static void SetRunner(Runner runner);
    static void Run(const std::u16string& name);
    static bool HasRunner();

    // What the macro engine does for the frame besides running macros by name. A hook left
    // empty does nothing and answers false.
    struct Engine {
        // Loads the macros of the folder pattern (e.g. "<folder>/*.vbs"), the extra files and
        // the additional folder pattern (may be empty); false when no script host could be made.
        std::function<bool(const std::u16string& scriptPattern, const std::vector<std::u16string>& extraFiles,
                           const std::u16string& additionalPattern)>
            load;
        // Reloads when the macro files changed (always when forced); true when it reloaded.
        std::function<bool(bool force)> reload;
        // Takes the shared code texts and reloads the macros with them.
        std::function<void(const std::vector<std::u16string>& code)> setSharedCode;
        // Runs a macro command text (a menu entry's command).
        std::function<void(const std::u16string& command)> runCommand;
    };
    // The engine the frame talks to; an empty one (the default) stands for none.
    static void SetEngine(Engine engine);
    // Some hook of an engine is set.
    static bool HasEngine();

    static bool LoadMacros(const std::u16string& scriptPattern, const std::vector<std::u16string>& extraFiles,
                           const std::u16string& additionalPattern);
    // False at once while an automation call is in progress: the call's objects would be torn
    // down under it.
    static bool ReloadMacros(bool force);
    static void SetSharedCode(const std::vector<std::u16string>& code);
    // Without an engine's own command hook a "Macros.<name>" text runs that macro and any other
    // text does nothing.
    static void RunCommand(const std::u16string& command);
};

}  // namespace vuna
