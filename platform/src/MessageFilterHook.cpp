#include "platform/windows/MessageFilterHook.h"

#include <algorithm>
#include <vector>

#include "platform/windows/MessageQueue.h"

namespace plat {
namespace {

struct Hook {
    uintptr_t id;
    MessageFilterProc proc;
};

// Both belong to the user-interface thread; the hooks in the order they were installed.
std::vector<Hook> g_hooks;
std::vector<int32_t> g_loops;
uintptr_t g_nextId = 1;

}  // namespace

HHook SetMessageFilterHook(MessageFilterProc proc) {
    if (!proc || !MessageQueue::IsUiThread()) return {};
    const uintptr_t id = g_nextId++;
    g_hooks.push_back({id, proc});
    return HHook{id};
}

bool UnhookMessageFilterHook(HHook hook) {
    const auto it =
        std::find_if(g_hooks.begin(), g_hooks.end(), [hook](const Hook& h) { return h.id == hook.value; });
    if (!hook || it == g_hooks.end()) return false;
    g_hooks.erase(it);
    return true;
}

LResult CallNextMessageFilterHook(HHook hook, int32_t code, WParam wParam, Msg* msg) {
    const auto it =
        std::find_if(g_hooks.begin(), g_hooks.end(), [hook](const Hook& h) { return h.id == hook.value; });
    if (it == g_hooks.begin() || it == g_hooks.end()) return 0;
    // A hook may remove itself or others while it runs: the procedure is copied out first.
    const MessageFilterProc next = std::prev(it)->proc;
    return next(code, wParam, msg);
}

bool CallMessageFilter(Msg& msg, int32_t code) {
    if (g_hooks.empty() || !MessageQueue::IsUiThread()) return false;
    const MessageFilterProc last = g_hooks.back().proc;
    return last(code, 0, &msg) != 0;
}

namespace detail {

int32_t CurrentModalLoop() { return g_loops.empty() ? -1 : g_loops.back(); }

ModalLoopScope::ModalLoopScope(int32_t code) { g_loops.push_back(code); }
ModalLoopScope::~ModalLoopScope() { g_loops.pop_back(); }

}  // namespace detail

}  // namespace plat
