/*
 * Holds the keyboard, cursor and mouse-leave state that the program polls, all in one InputState
 * reached through State(). Key changes arrive through SetKeyDown, detail::KeyStateFromEvent and
 * detail::SyncModifiers, end up in Mark, and are read back by GetKeyState. Until one of those
 * three has run, GetKeyState asks the X server about a few modifiers instead. The cursor functions
 * act on the capture window or the window last passed to detail::ResetCursorAfterMove. Nothing
 * here locks and widgets are touched directly, so calls belong on the GUI thread.
 */
#include "platform/windows/Input.h"

#include <dlfcn.h>

#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>
#include <array>
#include <unordered_set>

#include "CursorInternal.h"
#include "InputInternal.h"
#include "WindowManager.h"
#include "platform/windows/Capture.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"

namespace plat {

namespace {

struct InputState {
    // One byte per virtual key: kDown while it is held, kToggled for the lock state.
    std::array<uint8_t, 256> keys{};
    // Until the first key arrives the table knows nothing of keys held since before the start.
    bool keySeen = false;
    Point cursorPos;
    HCursor cursor = LoadCursor(IDC_ARROW);
    Hwnd cursorWindow;
    // Windows still owed a leave notice; TrackMouseEvent adds them and TakeLeaveTracking removes
    // them.
    std::unordered_set<Hwnd> leaveTracking;
};

// The state is built on first use, which also delays the LoadCursor call in its initializer until
// then.
InputState& State() {
    static InputState state;
    return state;
}

constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;

bool Down(uint32_t vk) { return (State().keys[vk & 0xFF] & kDown) != 0; }

void Mark(uint32_t vk, bool down) {
    uint8_t& k = State().keys[vk & 0xFF];
    if (down) {
        // Only the change from up to down flips the toggle, so auto-repeat leaves it alone. Caps
        // Lock goes 0x00, 0x81 when pressed, 0x01 when released, 0x80 when pressed again, then
        // 0x00.
        if (!(k & kDown) && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) {
            k ^= kToggled;
        }
        k |= kDown;
    } else {
        k &= uint8_t(~kDown);
    }
}

// Generic modifiers stand for their two sides.
void MarkSided(uint32_t vk, bool down) {
    // A generic press does not tell the side, so it is booked on the left. A generic release
    // clears both sides, or a right key marked earlier would stay held.
    switch (vk) {
        case VK_SHIFT:
            Mark(VK_LSHIFT, down);
            if (!down) Mark(VK_RSHIFT, false);
            break;
        case VK_CONTROL:
            Mark(VK_LCONTROL, down);
            if (!down) Mark(VK_RCONTROL, false);
            break;
        case VK_MENU:
            Mark(VK_LMENU, down);
            if (!down) Mark(VK_RMENU, false);
            break;
        default:
            Mark(vk, down);
    }
}

// The keys held now, from the X server's keymap: libX11 is asked at run time, since only this
// start-up question needs it and the offscreen platform has no server at all.
bool HeldInSystemKeymap(uint32_t vk) {
#if QT_CONFIG(xcb)
    uint32_t keysym = 0;
    switch (vk) {
        case VK_LMENU:
            keysym = 0xFFE9;  // Alt_L
            break;
        case VK_RMENU:
            keysym = 0xFFEA;  // Alt_R
            break;
        case VK_LCONTROL:
            keysym = 0xFFE3;  // Control_L
            break;
        default:
            return false;
    }
    const auto* app = qGuiApp;
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    using QueryKeymap = int (*)(Display*, char*);
    using KeysymToKeycode = unsigned char (*)(Display*, unsigned long);
    // RTLD_NOLOAD yields a handle only if the library is already in the process. The result, null
    // included, is kept for later calls.
    static void* const library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    const auto query = reinterpret_cast<QueryKeymap>(::dlsym(library, "XQueryKeymap"));
    const auto toKeycode = reinterpret_cast<KeysymToKeycode>(::dlsym(library, "XKeysymToKeycode"));
    if (!query || !toKeycode) return false;
    const unsigned keycode = toKeycode(display, keysym);
    char keys[32] = {};
    // Keycode 0 means the keyboard has no key for this keysym.
    if (keycode == 0 || !query(display, keys)) return false;
    // The keymap is 256 bits, one per keycode: keycode 108 is bit 4 of byte 13.
    return (uint8_t(keys[keycode / 8]) >> (keycode % 8)) & 1;
#else
    (void)vk;
    return false;
#endif
}

}  // namespace

int16_t GetKeyState(uint32_t vk) {
    const InputState& s = State();
    // Only these three keys are looked up this way; other keys, the generic VK_MENU and VK_CONTROL
    // included, read the table even before the first key event.
    if (!s.keySeen && (vk == VK_LMENU || vk == VK_RMENU || vk == VK_LCONTROL))
        return HeldInSystemKeymap(vk) ? int16_t(0x8000) : 0;
    bool down;
    switch (vk) {
        case VK_SHIFT:
            down = Down(VK_LSHIFT) || Down(VK_RSHIFT);
            break;
        case VK_CONTROL:
            down = Down(VK_LCONTROL) || Down(VK_RCONTROL);
            break;
        case VK_MENU:
            down = Down(VK_LMENU) || Down(VK_RMENU);
            break;
        default:
            down = Down(vk);
    }
    // 0x8000 makes the result negative, so callers can test for less than zero. A held Caps Lock
    // that is switched on gives 0x8001.
    return int16_t((down ? 0x8000 : 0) | (s.keys[vk & 0xFF] & kToggled));
}

void SetKeyDown(uint32_t vk, bool down) {
    State().keySeen = true;
    MarkSided(vk, down);
}

// Toggles are cleared along with held keys, but keySeen stays set, so GetKeyState does not go back
// to the X server.
void ResetKeyState() { State().keys.fill(0); }

Point GetCursorPos() { return State().cursorPos; }

// Only the stored position changes; the pointer on screen is not moved.
void SetCursorPos(Point screenPoint) { State().cursorPos = screenPoint; }

HCursor SetCursor(HCursor cursor) {
    InputState& s = State();
    const HCursor previous = s.cursor;
    s.cursor = cursor;
    // A capturing window gets the shape even when the pointer was last over another one. If no
    // widget is found, the cursor is still remembered and returned by GetCursor.
    Hwnd target = GetCapture() ? GetCapture() : s.cursorWindow;
    if (QWidget* w = WidgetOf(target)) {
        w->setCursor(QCursor(detail::CursorShape(cursor)));
    }
    return previous;
}

HCursor GetCursor() { return State().cursor; }

bool TrackMouseEvent(const TrackMouseEventInfo& info) {
    if (!IsWindow(info.hwndTrack) || !(info.dwFlags & TME_LEAVE)) {
        return false;
    }
    // A cancel must carry TME_LEAVE too, since the check above has already refused anything
    // without it.
    if (info.dwFlags & TME_CANCEL) {
        State().leaveTracking.erase(info.hwndTrack);
        return true;
    }
    // A pointer that is not over the window has left it already.
    if (QWidget* w = WidgetOf(info.hwndTrack); w && !w->testAttribute(Qt::WA_UnderMouse)) {
        // Any earlier request is dropped before posting, so it cannot produce a second leave
        // message later.
        State().leaveTracking.erase(info.hwndTrack);
        PostMessage(info.hwndTrack, WM_MOUSELEAVE);
        return true;
    }
    State().leaveTracking.insert(info.hwndTrack);
    return true;
}

namespace detail {

// Tests and clears in one step: a second call returns false until TrackMouseEvent asks again.
bool TakeLeaveTracking(Hwnd hwnd) { return State().leaveTracking.erase(hwnd) != 0; }

// Removes what the state holds about a window, so later cursor calls no longer look it up.
void ForgetTracking(Hwnd hwnd) {
    State().leaveTracking.erase(hwnd);
    if (State().cursorWindow == hwnd) {
        State().cursorWindow = {};
    }
}

void KeyStateFromEvent(const QKeyEvent& event, uint32_t vk, bool down) {
    State().keySeen = true;
    // X11 keysyms tell the sides apart; other platforms report the left one.
    const quint32 sym = event.nativeVirtualKey();
    switch (event.key()) {
        case Qt::Key_Shift:
            Mark(sym == 0xFFE2 ? VK_RSHIFT : VK_LSHIFT, down);
            return;
        case Qt::Key_Control:
            Mark(sym == 0xFFE4 ? VK_RCONTROL : VK_LCONTROL, down);
            return;
        case Qt::Key_Alt:
            Mark(sym == 0xFFEA ? VK_RMENU : VK_LMENU, down);
            return;
        case Qt::Key_AltGr:
            // What the program's keyboard handling expects of AltGr.
            Mark(VK_RMENU, down);
            // Both keys down together is the pattern by which SyncModifiers recognises AltGr.
            Mark(VK_LCONTROL, down);
            return;
        default:
            Mark(vk, down);
    }
}

void SyncModifiers(unsigned qtModifiers) {
    State().keySeen = true;
    // A release Qt never showed us (the key went up in another window) must not stick.
    const auto sync = [](bool on, uint32_t left, uint32_t right) {
        // When the flag is on, the left side is marked only if neither side is known to be down,
        // so a held right key does not gain a left partner.
        if (!on) {
            Mark(left, false);
            Mark(right, false);
        } else if (!Down(left) && !Down(right)) {
            Mark(left, true);
        }
    };
    // Qt's flags need not report Control and Alt while AltGr is held, and syncing them would then
    // release the pair, so both are left alone.
    const bool altGr = Down(VK_RMENU) && Down(VK_LCONTROL);
    sync((qtModifiers & Qt::ShiftModifier) != 0, VK_LSHIFT, VK_RSHIFT);
    if (!altGr) {
        sync((qtModifiers & Qt::ControlModifier) != 0, VK_LCONTROL, VK_RCONTROL);
        sync((qtModifiers & Qt::AltModifier) != 0, VK_LMENU, VK_RMENU);
    }
}

void SetCursorPosFromEvent(Point p) { State().cursorPos = p; }

void ResetCursorAfterMove(Hwnd hwnd) {
    InputState& s = State();
    // The old window gives up its shape before cursorWindow is overwritten, as nothing else here
    // remembers it.
    if (s.cursorWindow != hwnd) {
        if (QWidget* old = WidgetOf(s.cursorWindow)) {
            old->unsetCursor();
        }
        s.cursorWindow = hwnd;
    }
    // The arrow returns on each call, even within the same window, so a program's own shape has to
    // be set again with SetCursor afterwards.
    s.cursor = LoadCursor(IDC_ARROW);
    if (QWidget* w = WidgetOf(hwnd)) {
        w->unsetCursor();
    }
}

}  // namespace detail

}  // namespace plat
