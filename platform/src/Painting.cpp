/*
 * Tracks the area of each window that needs painting and turns it into WM_PAINT. InvalidateRect
 * and ValidateRect grow and shrink the area; PaintPass serves the windows in turn, and
 * UpdateWindow serves one at once. BeginPaint takes the area over as the clip of a new context on
 * the window's surface, and EndPaint has the Qt widget show it and deletes the context. GetDC and
 * ReleaseDC work likewise but leave the pending area alone.
 */
#include "platform/drawing/Painting.h"

#include "DeviceContextAccess.h"
#include "QueueInternal.h"
#include "SurfaceAccess.h"
#include "WindowManager.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"

namespace plat {

namespace {

WindowManager& Manager() { return WindowManager::Instance(); }

QRect ClientArea(const WindowState& st) { return QRect(0, 0, st.rect.Width(), st.rect.Height()); }

// Where drawing reaches: the client area, within the window region when there is one.
QRegion DrawableArea(const WindowState& st) {
    const QRegion client(ClientArea(st));
    return st.windowRegion ? client.intersected(*st.windowRegion) : client;
}

// A null rect stands for the whole client area; anything else is cut to it.
QRect AreaOf(const WindowState& st, const Rect* rect) {
    return rect ? ToQRect(*rect).intersected(ClientArea(st)) : ClientArea(st);
}

void ShowPainted(WindowState& st, const QRegion& area) {
    if (st.widget && !area.isEmpty()) {
        // update() only schedules the repaint; Qt shows the surface later.
        st.widget->update(area);
    }
}

// Delivers one WM_PAINT. A handler that never calls BeginPaint still leaves the area it was given
// valid, so a careless window cannot make the queue paint it forever.
bool DeliverPaint(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    if (!st || st->update.isEmpty() || !Manager().CanPaint(hwnd)) {
        return false;
    }
    const QRegion given = st->update;
    const uint64_t begun = st->paintsBegun;
    SendMessage(hwnd, WM_PAINT);
    // The state is looked up again because the handler may have destroyed the window. An unchanged
    // count means that BeginPaint was not called.
    if ((st = Manager().State(hwnd)) != nullptr && st->paintsBegun == begun) {
        // Only the given area is taken off, so parts outside it that were invalidated meanwhile
        // stay pending.
        st->update -= given;
    }
    return true;
}

void ForEachDescendant(Hwnd hwnd, const auto& action) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return;
    }
    // A copy, since the action may create or destroy children; one that is gone has no state and
    // ends its branch.
    const std::vector<Hwnd> children = st->children;
    for (Hwnd c : children) {
        action(c);
        ForEachDescendant(c, action);
    }
}

}  // namespace

namespace detail {

// Returns how many windows were sent WM_PAINT, so callers can tell whether handlers ran and may
// have posted more.
size_t PaintPass() {
    size_t painted = 0;
    for (Hwnd hwnd : Manager().AllWindows()) {
        painted += DeliverPaint(hwnd) ? 1 : 0;
    }
    return painted;
}

bool PaintNow(Hwnd hwnd) { return DeliverPaint(hwnd); }

}  // namespace detail

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return false;
    }
    const QRect area = AreaOf(*st, rect);
    if (area.isEmpty()) {
        return true;
    }
    st->update += area;
    // Once asked for, erasing stays pending: a later call without erase does not cancel it.
    st->erasePending = st->erasePending || erase;
    detail::WakeQueue();
    return true;
}

bool ValidateRect(Hwnd hwnd, const Rect* rect) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return false;
    }
    st->update -= AreaOf(*st, rect);
    if (st->update.isEmpty()) {
        st->erasePending = false;
    }
    return true;
}

bool UpdateWindow(Hwnd hwnd) {
    if (!IsWindow(hwnd)) {
        return false;
    }
    detail::PaintNow(hwnd);
    return true;
}

bool RedrawWindow(Hwnd hwnd, const Rect* rect, uint32_t flags) {
    if (!IsWindow(hwnd)) {
        return false;
    }
    const auto apply = [flags](Hwnd target, const Rect* area) {
        if (flags & RDW_INVALIDATE) {
            InvalidateRect(target, area, (flags & RDW_ERASE) != 0);
        }
        if (flags & RDW_VALIDATE) {
            ValidateRect(target, area);
        }
    };
    apply(hwnd, rect);
    // RDW_NOCHILDREN wins when both flags are given.
    const bool children = (flags & RDW_ALLCHILDREN) && !(flags & RDW_NOCHILDREN);
    if (children) {
        const Rect outer = rect ? *rect : GetClientRect(hwnd);
        const Point origin = ClientToScreen(hwnd, {0, 0});
        ForEachDescendant(hwnd, [&](Hwnd c) {
            // The parent's rectangle in the child's coordinates.
            const Point at = ClientToScreen(c, {0, 0});
            Rect local = outer;
            // With the parent's origin at screen (100, 100) and the child's at (110, 120), the
            // shift is (-10, -20). InvalidateRect and ValidateRect then cut the result to the
            // child.
            local.Offset(origin.x - at.x, origin.y - at.y);
            apply(c, &local);
        });
    }
    if (flags & RDW_UPDATENOW) {
        // The window is painted before its descendants, and after all areas have been updated.
        detail::PaintNow(hwnd);
        if (children) {
            ForEachDescendant(hwnd, [](Hwnd c) { detail::PaintNow(c); });
        }
    }
    return true;
}

// The returned context belongs to the paint until EndPaint deletes it, so the two calls go in
// pairs.
DeviceContext* BeginPaint(Hwnd hwnd, PaintStruct* ps) {
    WindowState* st = Manager().State(hwnd);
    if (!st || !ps) {
        return nullptr;
    }
    const QRegion area = st->update.intersected(DrawableArea(*st));
    const bool erase = st->erasePending;
    // Cleared before WM_ERASEBKGND and the caller's drawing, so an area invalidated during them
    // counts as new.
    st->update = QRegion();
    st->erasePending = false;
    ++st->paintsBegun;
    auto* dc = new DeviceContext(st->surface);
    DeviceContextAccess::SetClip(*dc, area);
    dc->SetDrawLog(st->drawLog);
    ps->hdc = dc;
    ps->rcPaint = FromQRect(area.boundingRect());
    // The message is sent only if erasing was pending; ps->erase stays true when the answer is 0,
    // leaving the background to the caller.
    ps->erase = erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WParam>(dc)) == 0;
    return dc;
}

bool EndPaint(Hwnd hwnd, const PaintStruct* ps) {
    if (!ps || !ps->hdc) {
        return false;
    }
    // The window may have been destroyed while painting; the context is deleted all the same.
    if (WindowState* st = Manager().State(hwnd)) {
        ShowPainted(*st, DeviceContextAccess::Clip(*ps->hdc));
    }
    delete ps->hdc;
    return true;
}

DeviceContext* GetDC(Hwnd hwnd) {
    if (!hwnd) {
        // Contexts without a window share this single-pixel surface.
        static Surface screen({1, 1});
        return new DeviceContext(screen);
    }
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return nullptr;
    }
    auto* dc = new DeviceContext(st->surface);
    // The clip is the whole drawable area, not just the part waiting for paint.
    DeviceContextAccess::SetClip(*dc, DrawableArea(*st));
    dc->SetDrawLog(st->drawLog);
    return dc;
}

int ReleaseDC(Hwnd hwnd, DeviceContext* dc) {
    if (!dc) {
        return 0;
    }
    if (WindowState* st = Manager().State(hwnd)) {
        ShowPainted(*st, DeviceContextAccess::Clip(*dc));
    }
    delete dc;
    return 1;
}

void SetWindowDrawLog(Hwnd hwnd, DrawLog* log) {
    if (WindowState* st = Manager().State(hwnd)) {
        // Contexts created from now on get this log; those already open keep theirs.
        st->drawLog = log;
    }
}

}  // namespace plat
