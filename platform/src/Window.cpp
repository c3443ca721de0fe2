/*
 * Implements Win32-style window calls on WindowState records, which WindowManager looks up by
 * handle, and mirrors the changes to the Qt widget a record may have. Calls that change a window
 * update its record and widget and send the matching messages, whose default answers come from
 * Window::DefWindowProc. A message handler may destroy the window, so code that still needs the
 * record after SendMessage looks it up again instead of using the old pointer. applyingGeometry is
 * raised around widget changes that start here. An unknown handle gives false, zero or an empty
 * result rather than an error.
 */
#include "platform/windows/Window.h"

#include <algorithm>

#include "GdiObjects.h"
#include "QueueInternal.h"
#include "SurfaceAccess.h"
#include "WindowManager.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MinMaxInfo.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/WindowPlacement.h"
#include "platform/core/WindowPos.h"

namespace plat {

namespace {

WindowManager& Manager() { return WindowManager::Instance(); }

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Screen position of a window's client origin.
Point ScreenOrigin(Hwnd hwnd) {
    Point p;
    // A child's rect is relative to its parent, so the offsets add up until the first top-level
    // window: a child at (10, 20) in a window at (100, 50) starts at (110, 70).
    for (WindowState* st = Manager().State(hwnd); st; st = Manager().State(st->parent)) {
        p.x += st->rect.left;
        p.y += st->rect.top;
        if (!(st->style & WS_CHILD)) {
            break;
        }
    }
    return p;
}

// Top-level windows only: a child stays in its parent's order. The window system takes the
// hint only with a new native window, which hides the widget; a shown one is shown again.
void SetTopmost(WindowState& st, bool topmost, bool noActivate) {
    if (st.style & WS_CHILD) {
        return;
    }
    // The style bit is kept even when there is no widget yet or its hint already agrees.
    st.exStyle = topmost ? (st.exStyle | WS_EX_TOPMOST) : (st.exStyle & ~WS_EX_TOPMOST);
    QWidget* widget = st.widget;
    if (!widget || widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) {
        return;
    }
    // Read first, because changing the flag hides the widget.
    const bool visible = widget->isVisible();
    st.applyingGeometry = true;
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        widget->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
        widget->show();
    }
    st.applyingGeometry = false;
}

}  // namespace

Window::Window() = default;

Window::~Window() { Manager().Forget(*this); }

Hwnd Window::Create(Hwnd parent, const Rect& rect, std::u16string_view text, uint32_t style, uint32_t exStyle,
                    int32_t id) {
    return Manager().Create(*this, parent, rect, text, style, exStyle, id);
}

bool Window::IsWindow() const { return plat::IsWindow(m_hwnd); }

bool Window::ProcessWindowMessage(Hwnd, MsgId, WParam, LParam, LResult&, uint32_t) { return false; }

void Window::OnFinalMessage(Hwnd) {}

LResult Window::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    // The record may already be gone when a handler destroyed the window before passing its
    // message on.
    WindowState* st = Manager().State(m_hwnd);
    if (!st) {
        return 0;
    }
    switch (msg) {
        case WM_NCCREATE:
            // By the Win32 convention a zero answer here would refuse the window's creation.
            return 1;
        case WM_CLOSE:
            plat::DestroyWindow(m_hwnd);
            return 0;
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            // A null pointer clears the text.
            st->text = text ? std::u16string(text) : std::u16string();
            if (st->widget && !(st->style & WS_CHILD)) {
                st->widget->setWindowTitle(ToQString(st->text));
            }
            // SetWindowText reports this nonzero answer as success.
            return 1;
        }
        case WM_GETTEXTLENGTH:
            return LResult(st->text.size());
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            if (!buffer || wParam == 0) {
                return 0;
            }
            // wParam counts the terminator as well: for the text "Window" and a buffer of 5, four
            // characters are copied, the null goes to index 4 and 4 is returned.
            const size_t n = std::min<size_t>(st->text.size(), wParam - 1);
            std::copy_n(st->text.data(), n, buffer);
            buffer[n] = u'\0';
            return LResult(n);
        }
        case WM_SETFONT:
            st->font = HFont::FromParam(wParam);
            st->fontHold = RetainFont(st->font);
            if (lParam) {
                InvalidateRect(m_hwnd, nullptr, true);
            }
            return 0;
        case WM_GETFONT:
            return st->font.ToLResult();
        case WM_SETREDRAW:
            st->redraw = wParam != 0;
            // Turning drawing back on invalidates nothing by itself; it only wakes the queue.
            if (st->redraw) {
                detail::WakeQueue();
            }
            return 0;
        case WM_PAINT: {
            // The empty begin and end pair marks the window as painted; under Win32 rules an
            // update region left in place would bring WM_PAINT again.
            PaintStruct ps;
            BeginPaint(m_hwnd, &ps);
            EndPaint(m_hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_WINDOWPOSCHANGED: {
            // WM_MOVE and WM_SIZE come from here, so a window that handles this message without
            // passing it on gets neither from SetWindowPos. The flags were already adjusted there
            // to what really changed.
            const auto* pos = reinterpret_cast<const WindowPos*>(lParam);
            if (!pos) {
                return 0;
            }
            // Copied because a WM_MOVE handler may destroy the window, and the second send must
            // not depend on this object.
            const Hwnd self = m_hwnd;
            if (!(pos->flags & SWP_NOMOVE)) {
                SendMessage(self, WM_MOVE, 0, MakeLParam(pos->x, pos->y));
            }
            if (!(pos->flags & SWP_NOSIZE)) {
                SendMessage(self, WM_SIZE, SIZE_RESTORED, MakeLParam(pos->cx, pos->cy));
            }
            return 0;
        }
        default:
            return 0;
    }
}

bool IsWindow(Hwnd hwnd) { return Manager().Lookup(hwnd) != nullptr; }

Window* WindowFromHandle(Hwnd hwnd) { return Manager().Lookup(hwnd); }

bool DestroyWindow(Hwnd hwnd) { return Manager().Destroy(hwnd); }

Hwnd GetParent(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return {};
    }
    // As in Win32, a top-level window answers with its owner, which may be empty.
    return (st->style & WS_CHILD) ? st->parent : st->owner;
}

Hwnd SetParent(Hwnd hwnd, Hwnd parent) {
    WindowState* st = Manager().State(hwnd);
    // Only a child can change parents, and only on the UI thread; an empty result means refusal.
    if (!st || !(st->style & WS_CHILD) || !MessageQueue::IsUiThread()) {
        return {};
    }
    WindowState* next = nullptr;
    if (parent) {
        next = Manager().State(parent);
        if (!next) {
            return {};
        }
        // Walks up from the new parent to refuse the window itself or one of its descendants. Such
        // a cycle would keep the loops that climb the parent chain from ending.
        for (WindowState* a = next; a; a = Manager().State(a->parent)) {
            if (a == st) {
                return {};
            }
        }
    }
    const Hwnd old = st->parent;
    if (old == parent) {
        return old;
    }
    if (WindowState* p = Manager().State(old)) {
        std::erase(p->children, hwnd);
        // st->rect is still in the old parent's coordinates, so this repaints the area the child
        // uncovers.
        InvalidateRect(old, &st->rect, true);
    }
    st->parent = parent;
    if (next) {
        // The child joins at the end of the list, which makes it the GW_HWNDLAST sibling.
        next->children.push_back(hwnd);
    }
    if (st->widget) {
        // Without a parent widget Qt would make it a window of its own: a detached child stays
        // hidden until it has a parent again.
        st->applyingGeometry = true;
        st->widget->setParent(next ? next->widget.data() : nullptr, Qt::Widget);
        // Qt moves a reparented widget to (0, 0) and hides it, so both position and visibility
        // have to be put back.
        st->widget->setGeometry(QRect(st->rect.left, st->rect.top, st->rect.Width(), st->rect.Height()));
        st->applyingGeometry = false;
        st->widget->setVisible(next && (st->style & WS_VISIBLE));
    }
    if (next && (st->style & WS_VISIBLE)) {
        InvalidateRect(hwnd, nullptr, true);
    }
    // A detached child has no old parent; returning the new one keeps success distinct from the
    // empty refusal.
    return old ? old : parent;
}

Hwnd GetWindow(Hwnd hwnd, uint32_t relation) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return {};
    }
    // Owner and first child need no parent, so they are answered before the sibling lookup, which
    // gives an empty result for a window without one.
    if (relation == GW_OWNER) {
        return st->owner;
    }
    if (relation == GW_CHILD) {
        return st->children.empty() ? Hwnd{} : st->children.front();
    }
    WindowState* parent = Manager().State(st->parent);
    if (!parent) {
        return {};
    }
    const auto& siblings = parent->children;
    // Relies on a child being listed in its parent's children, as SetParent keeps it; that also
    // makes front() and back() valid. With children A, B, C, the next of B is C and the previous
    // of A is empty.
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return it + 1 < siblings.end() ? *(it + 1) : Hwnd{};
        case GW_HWNDPREV:
            return it > siblings.begin() ? *(it - 1) : Hwnd{};
        default:
            return {};
    }
}

bool IsChild(Hwnd parent, Hwnd hwnd) {
    // Matches a parent at any depth but stops at the first top-level window, so an owned dialog is
    // not a child of its owner, nor is a window a child of itself.
    for (WindowState* st = Manager().State(hwnd); st && (st->style & WS_CHILD);
         st = Manager().State(st->parent)) {
        if (st->parent == parent) {
            return true;
        }
    }
    return false;
}

// Returns whether the window was visible before, not whether the call succeeded.
bool ShowWindow(Hwnd hwnd, int32_t command) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return false;
    }
    // Looks at the window's own bit only; a hidden ancestor makes no difference here.
    const bool wasVisible = (st->style & WS_VISIBLE) != 0;
    // Minimise, maximise and restore (WindowPlacement.cpp); showing follows as for any command.
    if (WindowPlacementService::ApplyShowCommand(hwnd, command) && (st = Manager().State(hwnd)) == nullptr) {
        return wasVisible;
    }
    const bool show = command != SW_HIDE;
    // Without a change of visibility no WM_SHOWWINDOW goes out, though a minimise, maximise or
    // restore has been applied by now.
    if (show == wasVisible) {
        return wasVisible;
    }
    // Sent before the style changes, so a handler still sees the old visibility.
    SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if ((st = Manager().State(hwnd)) == nullptr) {
        return wasVisible;
    }
    if (show) {
        st->style |= WS_VISIBLE;
    } else {
        st->style &= ~WS_VISIBLE;
    }
    if (st->widget) {
        const bool noActivate =
            command == SW_SHOWNOACTIVATE || command == SW_SHOWNA || command == SW_SHOWMINNOACTIVE;
        // Has to be set before setVisible, since Qt consults it when showing the widget.
        st->widget->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
        // A detached child (SetParent with no parent) shows again once it has a parent.
        st->widget->setVisible(show && (!(st->style & WS_CHILD) || st->parent));
    }
    if (show) {
        InvalidateRect(hwnd, nullptr, true);
    }
    return wasVisible;
}

bool IsWindowVisible(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    // Each window up to the top-level one must have WS_VISIBLE. A detached child runs out of
    // parents first and counts as hidden.
    for (; st; st = Manager().State(st->parent)) {
        if (!(st->style & WS_VISIBLE)) {
            return false;
        }
        if (!(st->style & WS_CHILD)) {
            return true;
        }
    }
    return false;
}

// Returns whether the window was disabled before the call.
bool EnableWindow(Hwnd hwnd, bool enable) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return false;
    }
    const bool wasDisabled = (st->style & WS_DISABLED) != 0;
    // One value means disabled and the other enabled, so differing values mean there is nothing to
    // do: a window that is not disabled (false) asked to enable (true) returns here, without
    // WM_ENABLE.
    if (wasDisabled != enable) {
        return wasDisabled;
    }
    if (enable) {
        st->style &= ~WS_DISABLED;
    } else {
        st->style |= WS_DISABLED;
    }
    if (st->widget) {
        st->widget->setEnabled(enable);
        if (!enable) {
            // Qt disables a widget's windows with it; owned windows (a dialog over its disabled
            // owner) keep their own state.
            for (Hwnd owned : st->owned) {
                WindowState* os = Manager().State(owned);
                // An owned window that was disabled in its own right stays so.
                if (os && os->widget && !(os->style & WS_DISABLED)) {
                    os->widget->setEnabled(true);
                }
            }
        }
    }
    // Sent last, with style and widget settled; st is not used afterwards, so the handler may
    // destroy the window.
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    return st && !(st->style & WS_DISABLED);
}

bool SetWindowText(Hwnd hwnd, std::u16string_view text) {
    if (!IsWindow(hwnd)) {
        return false;
    }
    // A view need not end in a null, and WM_SETTEXT reads up to one; text after an embedded null
    // is therefore cut off.
    const std::u16string terminated(text);
    return SendMessage(hwnd, WM_SETTEXT, 0, LParam(terminated.c_str())) != 0;
}

std::u16string GetWindowText(Hwnd hwnd) {
    const LResult length = SendMessage(hwnd, WM_GETTEXTLENGTH);
    if (length <= 0) {
        return {};
    }
    // One extra unit holds the terminator that WM_GETTEXT writes.
    std::u16string text(size_t(length) + 1, u'\0');
    const LResult copied = SendMessage(hwnd, WM_GETTEXT, WParam(text.size()), LParam(text.data()));
    // Drops the terminator and keeps a handler's odd answer within the buffer: for length 5, a
    // reply of 9 gives 5 and a reply of -1 gives 0.
    text.resize(size_t(std::clamp<LResult>(copied, 0, length)));
    return text;
}

int32_t GetWindowTextLength(Hwnd hwnd) { return int32_t(SendMessage(hwnd, WM_GETTEXTLENGTH)); }

void SetFont(Hwnd hwnd, HFont font, bool redraw) {
    SendMessage(hwnd, WM_SETFONT, font.ToWParam(), redraw ? 1 : 0);
}

HFont GetFont(Hwnd hwnd) { return HFont::FromParam(uintptr_t(SendMessage(hwnd, WM_GETFONT))); }

intptr_t GetWindowLong(Hwnd hwnd, int32_t index) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return 0;
    }
    switch (index) {
        case GWL_STYLE:
            return intptr_t(st->style);
        case GWL_EXSTYLE:
            return intptr_t(st->exStyle);
        case GWL_ID:
            return st->id;
        default:
            return 0;
    }
}

// Changes only the stored value: no message is sent and the widget is not touched. A visible
// change of state goes through ShowWindow or EnableWindow. Zero can mean a failure or a previous
// value of zero.
intptr_t SetWindowLong(Hwnd hwnd, int32_t index, intptr_t value) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return 0;
    }
    const intptr_t previous = GetWindowLong(hwnd, index);
    switch (index) {
        case GWL_STYLE:
            st->style = uint32_t(value);
            break;
        case GWL_EXSTYLE:
            st->exStyle = uint32_t(value);
            break;
        case GWL_ID:
            st->id = int32_t(value);
            break;
        default:
            return 0;
    }
    return previous;
}

int32_t GetDlgCtrlID(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    return st ? st->id : 0;
}

Hwnd GetDlgItem(Hwnd parent, int32_t id) {
    WindowState* st = Manager().State(parent);
    if (!st) {
        return {};
    }
    // Searches direct children only; with duplicate ids the first in sibling order wins.
    for (Hwnd c : st->children) {
        if (WindowState* cs = Manager().State(c); cs && cs->id == id) {
            return c;
        }
    }
    return {};
}

// Works out the new rect, lets the window raise its minimum size, then updates record, surface and
// widget before reporting the change. Each message sent on the way may end the call with false if
// the window is destroyed.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return false;
    }
    // Only the two topmost markers have an effect; another insertAfter handle does not reorder
    // anything.
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        SetTopmost(*st, insertAfter == HWND_TOPMOST, (flags & SWP_NOACTIVATE) != 0);
    }
    const Rect old = st->rect;
    Rect next = old;
    if (!(flags & SWP_NOMOVE)) {
        next = Rect::FromSize(x, y, old.Width(), old.Height());
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from next.left and next.top, so a move made above is kept. For a rect at (10,
        // 10) with cx 200 and cy -5, right becomes 210 and bottom 10, an empty height.
        next.right = next.left + std::max(cx, 0);
        next.bottom = next.top + std::max(cy, 0);
    }
    if (!(st->style & WS_CHILD) && next.GetSize() != old.GetSize()) {
        // The window may ask for a minimum size before it changes; the window system keeps it too.
        MinMaxInfo info;
        // Preset for the handler to see; only the minimum is read back below.
        info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, LParam(&info));
        if ((st = Manager().State(hwnd)) == nullptr) {
            return false;
        }
        const int32_t minWidth = std::clamp(info.ptMinTrackSize.x, 0, int32_t(QWIDGETSIZE_MAX));
        const int32_t minHeight = std::clamp(info.ptMinTrackSize.y, 0, int32_t(QWIDGETSIZE_MAX));
        // A request 80 wide with a minimum of 120 becomes 120 wide; left and top stay put.
        next.right = next.left + std::max(next.Width(), minWidth);
        next.bottom = next.top + std::max(next.Height(), minHeight);
        if (st->widget && st->widget->minimumSize() != QSize(minWidth, minHeight)) {
            st->applyingGeometry = true;
            st->widget->setMinimumSize(minWidth, minHeight);
            st->applyingGeometry = false;
        }
    }
    // Compared after the minimum is applied, so a request that is pushed back to the old size
    // counts as not sized.
    const bool moved = next.TopLeft() != old.TopLeft();
    const bool sized = next.GetSize() != old.GetSize();
    // The flags are extended to tell what really changed, which DefWindowProc uses to choose
    // between WM_MOVE and WM_SIZE.
    WindowPos pos{hwnd, {}, next.left, next.top, next.Width(), next.Height(), flags};
    if (!moved) {
        pos.flags |= SWP_NOMOVE;
    }
    if (!sized) {
        pos.flags |= SWP_NOSIZE;
    }
    if (sized || (flags & SWP_FRAMECHANGED)) {
        // The handler gets a copy of the new rect, and its changes are not read back into next.
        NcCalcSizeParams params{{next, old, old}, &pos};
        SendMessage(hwnd, WM_NCCALCSIZE, 1, LParam(&params));
        if ((st = Manager().State(hwnd)) == nullptr) {
            return false;
        }
    }
    // Stored before the widget is touched, so position queries made from here on give the new
    // rect.
    st->rect = next;
    if (sized) {
        st->surface.Resize(next.GetSize());
        // Drops pending paint areas that lie outside the new size.
        st->update &= QRegion(0, 0, next.Width(), next.Height());
    }
    if (st->widget && (moved || sized)) {
        st->applyingGeometry = true;
        st->widget->setGeometry(ToQRect(next));
        st->applyingGeometry = false;
    }
    if (sized && !(flags & SWP_NOREDRAW)) {
        InvalidateRect(hwnd, nullptr, true);
    }
    // ShowWindow may run handlers that destroy the window, so st is not used from here on; hwnd
    // and the local pos remain usable.
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        ShowWindow(hwnd, SW_HIDE);
    }
    if (moved || sized) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, LParam(&pos));
    }
    return true;
}

bool MoveWindow(Hwnd hwnd, int32_t x, int32_t y, int32_t cx, int32_t cy, bool repaint) {
    return SetWindowPos(hwnd, {}, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

Rect GetClientRect(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    // Windows have no separate frame here: the client area is the whole rect moved to (0, 0).
    return st ? Rect{0, 0, st->rect.Width(), st->rect.Height()} : Rect{};
}

Rect GetWindowRect(Hwnd hwnd) {
    WindowState* st = Manager().State(hwnd);
    if (!st) {
        return {};
    }
    const Point origin = ScreenOrigin(hwnd);
    return Rect::FromSize(origin.x, origin.y, st->rect.Width(), st->rect.Height());
}

Point ClientToScreen(Hwnd hwnd, Point p) {
    const Point origin = ScreenOrigin(hwnd);
    return {p.x + origin.x, p.y + origin.y};
}

Point ScreenToClient(Hwnd hwnd, Point p) {
    const Point origin = ScreenOrigin(hwnd);
    // Reverses ClientToScreen: with the origin at (110, 70), screen point (115, 90) becomes (5,
    // 20).
    return {p.x - origin.x, p.y - origin.y};
}

}  // namespace plat
