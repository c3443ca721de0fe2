#include "views/ViewHost.h"

#include <atomic>

#include "views/ViewDialogs.h"

namespace vuna {

namespace {
// Installed and read on the user-interface thread; atomic so that a late reader on another
// thread sees either the old or the new host, never a torn pointer.
std::atomic<ViewHost*> g_host{nullptr};
std::atomic<ViewDialogs*> g_dialogs{nullptr};
// User-interface thread only.
bool g_macroCallInProgress = false;
}  // namespace

bool MacroCallInProgress() { return g_macroCallInProgress; }
void SetMacroCallInProgress(bool on) { g_macroCallInProgress = on; }

TimeOffsetPickState& ViewHost::TimeOffsetPick() {
    static TimeOffsetPickState pick;
    return pick;
}

void SetViewHost(ViewHost* host) { g_host.store(host); }
ViewHost* GetViewHost() { return g_host.load(); }
void SetViewDialogs(ViewDialogs* dialogs) { g_dialogs.store(dialogs); }
ViewDialogs* GetViewDialogs() { return g_dialogs.load(); }

}  // namespace vuna
