#include "orvik/LibraryInit.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

// Load needs no code of its own here: the timer thread's start-up step does nothing, there are no
// per-thread attach notifications to switch off, and the globals are built by their initialisers
// (the heap and the character table at compile time).
//
// Unload: Orvik::TimerThread::staticEnd must run, and before the globals it uses are destroyed.
// A destructor function would run too late (at exit the C++ global destructors run before
// .fini_array), so the hook is an exit handler registered on first use: exit handlers run in
// reverse order of registration, and at dlclose they run for this library too.
// The standard timer thread registers its end here when it is first created.

namespace Orvik {
namespace {

constinit std::atomic<void (*)()> g_unloadHook{nullptr};
constinit std::once_flag g_exitHandlerOnce;

void runUnloadHook() {
    if (void (*hook)() = g_unloadHook.exchange(nullptr)) hook();
}

}  // namespace

void setUnloadHook(void (*hook)()) {
    g_unloadHook.store(hook);
    if (hook) std::call_once(g_exitHandlerOnce, [] { std::atexit(runUnloadHook); });
}

}  // namespace Orvik
