#include "platform/windows/WindowSubclass.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "WindowManager.h"
#include "platform/core/Messages.h"

namespace plat {

namespace {

struct Hook {
    SubclassProc proc;
    uintptr_t id;
    uintptr_t refData;
};

// Hooks per window, the latest last.
std::unordered_map<Hwnd, std::vector<Hook>>& Hooks() {
    static std::unordered_map<Hwnd, std::vector<Hook>> hooks;
    return hooks;
}

// One entry per message being passed along a chain: which hook comes next.
struct Frame {
    Hwnd hwnd;
    std::vector<Hook> chain;  // a copy: hooks may come and go while a message runs
    size_t next = 0;
};
std::vector<Frame>& Frames() {
    static std::vector<Frame> frames;
    return frames;
}

LResult RunOwn(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam) {
    Window* w = WindowManager::Instance().Lookup(hwnd);
    if (!w) {
        return 0;
    }
    LResult result = 0;
    if (!w->ProcessWindowMessage(hwnd, msg, wParam, lParam, result, 0)) {
        result = w->DefWindowProc(msg, wParam, lParam);
    }
    return result;
}

}  // namespace

bool SetWindowSubclass(Hwnd hwnd, SubclassProc proc, uintptr_t id, uintptr_t refData) {
    if (!proc || !WindowManager::Instance().Lookup(hwnd)) {
        return false;
    }
    std::vector<Hook>& hooks = Hooks()[hwnd];
    for (Hook& hook : hooks) {
        if (hook.proc == proc && hook.id == id) {
            hook.refData = refData;
            return true;
        }
    }
    hooks.push_back({proc, id, refData});
    return true;
}

bool RemoveWindowSubclass(Hwnd hwnd, SubclassProc proc, uintptr_t id) {
    const auto it = Hooks().find(hwnd);
    if (it == Hooks().end()) {
        return false;
    }
    const size_t before = it->second.size();
    std::erase_if(it->second, [&](const Hook& h) { return h.proc == proc && h.id == id; });
    const bool removed = it->second.size() != before;
    if (it->second.empty()) {
        Hooks().erase(it);
    }
    return removed;
}

LResult DefSubclassProc(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam) {
    std::vector<Frame>& frames = Frames();
    if (frames.empty() || frames.back().hwnd != hwnd) {
        return RunOwn(hwnd, msg, wParam, lParam);
    }
    Frame& frame = frames.back();
    if (frame.next >= frame.chain.size()) {
        // The window's own handling may send again, through the whole chain.
        frames.push_back({Hwnd(), {}, 0});
        const LResult result = RunOwn(hwnd, msg, wParam, lParam);
        frames.pop_back();
        return result;
    }
    const Hook hook = frame.chain[frame.next++];
    return hook.proc(hwnd, msg, wParam, lParam, hook.id, hook.refData);
}

bool WindowSubclass::Dispatch(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result) {
    const auto it = Hooks().find(hwnd);
    if (it == Hooks().end()) {
        return false;
    }
    Frame frame{hwnd, {it->second.rbegin(), it->second.rend()}, 0};
    Frames().push_back(std::move(frame));
    result = DefSubclassProc(hwnd, msg, wParam, lParam);
    Frames().pop_back();
    if (msg == WM_NCDESTROY) {
        Hooks().erase(hwnd);
    }
    return true;
}

}  // namespace plat
