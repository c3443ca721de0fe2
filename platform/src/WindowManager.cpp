#include "WindowManager.h"

#include <QCoreApplication>
#include <algorithm>

#include "InputInternal.h"
#include "QueueInternal.h"
#include "SurfaceAccess.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/WindowPos.h"
#include "platform/windows/WindowSubclass.h"

namespace plat {

WindowManager& WindowManager::Instance() {
    static WindowManager manager;
    return manager;
}

Window* WindowManager::Lookup(Hwnd hwnd) const {
    const uint32_t slot = hwnd.Slot();
    // Other threads find no window: they reach windows by posting only.
    if (slot == 0 || slot > m_slots.size() || !MessageQueue::IsUiThread()) {
        return nullptr;
    }
    const Slot& s = m_slots[slot - 1];
    return s.generation == hwnd.Generation() ? s.window : nullptr;
}

WindowState* WindowManager::State(Hwnd hwnd) const {
    Window* w = Lookup(hwnd);
    return w ? w->m_state.get() : nullptr;
}

Hwnd WindowManager::Allocate(Window& window) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        m_slots.push_back({});
        index = uint32_t(m_slots.size() - 1);
    }
    m_slots[index].window = &window;
    return Hwnd(index + 1, m_slots[index].generation);
}

void WindowManager::Release(Hwnd hwnd) {
    Slot& s = m_slots[hwnd.Slot() - 1];
    s.window = nullptr;
    // Generation 0 would make the handle of slot 1 look like a null one in some callers' packing.
    if (++s.generation == 0) {
        s.generation = 1;
    }
    m_free.push_back(hwnd.Slot() - 1);
}

std::vector<Hwnd> WindowManager::AllWindows() const {
    std::vector<Hwnd> out;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].window) {
            out.emplace_back(uint32_t(i + 1), m_slots[i].generation);
        }
    }
    return out;
}

bool WindowManager::CanPaint(Hwnd hwnd) const {
    for (WindowState* st = State(hwnd); st; st = State(st->parent)) {
        if (!(st->style & WS_VISIBLE) || !st->redraw || st->destroying) {
            return false;
        }
        if (!(st->style & WS_CHILD)) {
            return true;
        }
    }
    return false;
}

Hwnd WindowManager::Create(Window& window, Hwnd parent, const Rect& rect, std::u16string_view text,
                           uint32_t style, uint32_t exStyle, int32_t id) {
    if (!MessageQueue::IsUiThread()) {
        return {};
    }
    if (window.m_state) {
        // An object whose window ended inside one of its own messages may make its next window
        // before that message returns (an editor opened from the end of the last one).
        if (window.m_hwnd || !window.m_state->finalPending) {
            return {};
        }
        m_retired.push_back(std::move(window.m_state));
    }
    detail::InstallInputRouter();
    const bool child = (style & WS_CHILD) != 0;
    WindowState* parentState = State(parent);
    if (child && !parentState) {
        return {};
    }
    auto state = std::make_unique<WindowState>();
    WindowState* st = state.get();
    st->style = style & ~WS_VISIBLE;
    st->exStyle = exStyle;
    st->id = id;
    st->text = text;
    st->rect = {rect.left, rect.top, rect.left + std::max(rect.Width(), 0),
                rect.top + std::max(rect.Height(), 0)};
    st->surface.Resize(st->rect.GetSize());
    window.m_state = std::move(state);
    const Hwnd hwnd = Allocate(window);
    window.m_hwnd = hwnd;

    QWidget* parentWidget = nullptr;
    Qt::WindowFlags flags = Qt::Widget;
    if (child) {
        st->parent = parent;
        parentState->children.push_back(hwnd);
        parentWidget = parentState->widget;
    } else {
        flags = Qt::Window;
        if (!(style & WS_CAPTION)) {
            flags |= Qt::FramelessWindowHint;
        }
        if (exStyle & WS_EX_TOPMOST) {
            flags |= Qt::WindowStaysOnTopHint;
        }
        // Only top-level windows own: a control named as owner stands for its top-level window.
        Hwnd owner = parent;
        while (parentState && (parentState->style & WS_CHILD)) {
            owner = parentState->parent;
            parentState = State(owner);
        }
        if (parentState) {
            st->owner = owner;
            parentState->owned.push_back(hwnd);
            parentWidget = parentState->widget;
        }
    }
    st->widget = new WindowWidget(hwnd, parentWidget, flags);
    // Hidden until ShowWindow, also when the parent widget is shown first.
    st->widget->hide();
    st->applyingGeometry = true;
    st->widget->setGeometry(ToQRect(st->rect));
    st->applyingGeometry = false;
    st->widget->setEnabled(!(style & WS_DISABLED));
    if (!child) {
        st->widget->setWindowTitle(QString::fromUtf16(st->text.data(), qsizetype(st->text.size())));
    }

    if (SendMessage(hwnd, WM_NCCREATE) == 0) {
        Destroy(hwnd);
        return {};
    }
    if (!Lookup(hwnd)) {
        return {};
    }
    Rect calc = st->rect;
    SendMessage(hwnd, WM_NCCALCSIZE, 0, LParam(&calc));
    if (SendMessage(hwnd, WM_CREATE) == -1) {
        Destroy(hwnd);
        return {};
    }
    if (!Lookup(hwnd)) {
        return {};
    }
    // A handler may destroy the window at any point from here on; only the handle is used.
    const Rect placed = st->rect;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(placed.Width(), placed.Height()));
    SendMessage(hwnd, WM_MOVE, 0, MakeLParam(placed.left, placed.top));
    if ((style & WS_VISIBLE) && Lookup(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return Lookup(hwnd) ? hwnd : Hwnd{};
}

LResult WindowManager::Dispatch(Window& window, Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam) {
    WindowState* st = window.m_state.get();
    ++st->dispatchDepth;
    LResult result = 0;
    // Hooks of subclassed windows come first (WindowSubclass.cpp).
    if (!WindowSubclass::Dispatch(hwnd, msg, wParam, lParam, result) &&
        !window.ProcessWindowMessage(hwnd, msg, wParam, lParam, result, 0)) {
        result = window.DefWindowProc(msg, wParam, lParam);
    }
    if (--st->dispatchDepth == 0 && st->finalPending) {
        st->finalPending = false;
        Finish(window, hwnd, st);
    }
    return result;
}

void WindowManager::SendDestroy(Hwnd hwnd) {
    WindowState* st = State(hwnd);
    if (!st) {
        return;
    }
    st->destroying = true;
    detail::ForgetInputWindow(hwnd);
    SendMessage(hwnd, WM_DESTROY);
    detail::KillWindowTimers(hwnd);
    if ((st = State(hwnd)) == nullptr) {
        return;
    }
    const std::vector<Hwnd> children = st->children;
    for (Hwnd c : children) {
        SendDestroy(c);
    }
}

void WindowManager::SendNcDestroy(Hwnd hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) {
        return;
    }
    const std::vector<Hwnd> children = w->m_state->children;
    for (Hwnd c : children) {
        SendNcDestroy(c);
    }
    SendMessage(hwnd, WM_NCDESTROY);
    if ((w = Lookup(hwnd)) == nullptr) {
        return;
    }
    WindowState* st = w->m_state.get();
    if (WindowState* p = State(st->parent)) {
        std::erase(p->children, hwnd);
    }
    if (WindowState* o = State(st->owner)) {
        std::erase(o->owned, hwnd);
    }
    if (st->widget) {
        // The widget may be in the middle of one of its own events; Qt deletes it later. A child
        // widget goes with its parent's unless the parent outlives it.
        st->widget->hide();
        st->widget->deleteLater();
        st->widget = nullptr;
    }
    Release(hwnd);
    w->m_hwnd = {};
    if (st->dispatchDepth > 0) {
        st->finalPending = true;
    } else {
        Finish(*w, hwnd, st);
    }
}

void WindowManager::Finish(Window& window, Hwnd hwnd, WindowState* state) {
    if (window.m_state.get() == state) {
        window.m_state.reset();
    } else {
        std::erase_if(m_retired, [state](const std::unique_ptr<WindowState>& r) { return r.get() == state; });
    }
    window.OnFinalMessage(hwnd);
}

bool WindowManager::Destroy(Hwnd hwnd) {
    WindowState* st = State(hwnd);
    if (!st || st->destroying || !MessageQueue::IsUiThread()) {
        return false;
    }
    // Owned windows go first, as on the desktop the program was written for.
    const std::vector<Hwnd> owned = st->owned;
    for (Hwnd o : owned) {
        Destroy(o);
    }
    if ((st = State(hwnd)) == nullptr || st->destroying) {
        return false;
    }
    if (st->widget) {
        st->widget->hide();
    }
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return true;
}

void WindowManager::Forget(Window& window) {
    if (window.m_hwnd) {
        Destroy(window.m_hwnd);
    }
    // Still set when the object is deleted while one of its messages runs.
    window.m_state.reset();
}

}  // namespace plat
