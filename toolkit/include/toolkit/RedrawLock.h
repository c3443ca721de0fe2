#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"

namespace vuna {

// Switches drawing of a window off while a batch of changes is applied and repaints it once when
// the last lock on it ends. Locks on one window nest however they interleave. A lock taken on a
// null or hidden window does nothing. User-interface thread only.
struct RedrawLock {
    enum Mode : int32_t {
        // Repaint as the flags say.
        eRepaintByFlags = 0,
        // Ask the window with "qa-tz::smartUpdatePrepare"; an answer of 0 asks for a repaint.
        eAskWindow = 1,
    };

    RedrawLock() = default;
    // A nesting level of its own, which needs its own EndRedrawLock.
    RedrawLock(const RedrawLock& other);
    RedrawLock& operator=(const RedrawLock&) = delete;
    ~RedrawLock();

    // Null when the lock does nothing (any more).
    plat::Hwnd window;
    bool updateWindow = false;
    bool redrawChildren = false;
    bool invalidate = false;
    // Other values only switch drawing on again at the end.
    int32_t mode = eRepaintByFlags;
};

RedrawLock& BeginRedrawLock(RedrawLock& lock, plat::Hwnd window, bool invalidate, bool updateWindow,
                            bool redrawChildren);
// Releases one level; a second call does nothing.
void EndRedrawLock(RedrawLock& lock);
// How many levels hold the window's drawing off (0 when none); handles of destroyed windows keep
// their count until their locks end.
int32_t GetRedrawLockCount(plat::Hwnd window);

}  // namespace vuna
