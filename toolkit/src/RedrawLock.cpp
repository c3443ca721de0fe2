#include "toolkit/RedrawLock.h"

#include <unordered_map>

#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace vuna {

namespace {

// Keyed by the whole handle: its generation keeps a destroyed window's count from passing to the
// next window in the slot. User-interface thread only, no lock.
std::unordered_map<plat::Hwnd, int32_t>& Counts() {
    static std::unordered_map<plat::Hwnd, int32_t> counts;
    return counts;
}

plat::MsgId SmartUpdatePrepareMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"qa-tz::smartUpdatePrepare");
    return id;
}

void AddLevel(plat::Hwnd window) {
    if (++Counts()[window] == 1) plat::SendMessage(window, plat::WM_SETREDRAW, 0, 0);
}

}  // namespace

RedrawLock::RedrawLock(const RedrawLock& other)
    : window(other.window),
      updateWindow(other.updateWindow),
      redrawChildren(other.redrawChildren),
      invalidate(other.invalidate),
      mode(other.mode) {
    if (window) AddLevel(window);
}

RedrawLock::~RedrawLock() { EndRedrawLock(*this); }

RedrawLock& BeginRedrawLock(RedrawLock& lock, plat::Hwnd window, bool invalidate, bool updateWindow,
                            bool redrawChildren) {
    EndRedrawLock(lock);
    lock.invalidate = invalidate;
    lock.mode = RedrawLock::eRepaintByFlags;
    lock.window = {};
    if (window && (uint32_t(plat::GetWindowLong(window, plat::GWL_STYLE)) & plat::WS_VISIBLE)) {
        lock.window = window;
        lock.updateWindow = updateWindow;
        lock.redrawChildren = redrawChildren;
        AddLevel(window);
    }
    return lock;
}

void EndRedrawLock(RedrawLock& lock) {
    const plat::Hwnd window = lock.window;
    if (!window) return;
    lock.window = {};
    auto& counts = Counts();
    const auto it = counts.find(window);
    if (it == counts.end()) return;
    if (--it->second > 0) return;
    counts.erase(it);
    // Sent to a destroyed window, these reach nobody.
    plat::SendMessage(window, plat::WM_SETREDRAW, 1, 0);
    if (lock.mode == RedrawLock::eRepaintByFlags) {
        if (!plat::IsWindowVisible(window)) return;
        if (lock.invalidate) plat::InvalidateRect(window, nullptr, true);
        if (lock.redrawChildren)
            plat::RedrawWindow(window, nullptr, plat::RDW_ALLCHILDREN | plat::RDW_INVALIDATE);
        if (lock.updateWindow) plat::UpdateWindow(window);
    } else if (lock.mode == RedrawLock::eAskWindow) {
        if (plat::SendMessage(window, SmartUpdatePrepareMessage(), 0, 0) == 0) {
            plat::InvalidateRect(window, nullptr, true);
            plat::UpdateWindow(window);
        }
    }
}

int32_t GetRedrawLockCount(plat::Hwnd window) {
    const auto it = Counts().find(window);
    return it == Counts().end() ? 0 : it->second;
}

}  // namespace vuna
