#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drawing/FontHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"

namespace plat {

struct WindowState;

// Base of every window. The object is owned by its creator, usually as a member of the parent's
// object; the window itself may end earlier (DestroyWindow, WM_CLOSE). A window destroyed from
// inside one of its own handlers stays usable until that handler returns: OnFinalMessage runs after
// the outermost message of the window has been answered, and the Qt widget is deleted later still.
class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // For a child (WS_CHILD) parent is the parent window and rect is in its client coordinates;
    // otherwise parent is the owner and rect is in screen coordinates. Sends WM_NCCREATE,
    // WM_NCCALCSIZE, WM_CREATE (an answer of -1 destroys the window again and gives a null
    // handle), WM_SIZE and WM_MOVE, then shows the window when the style has WS_VISIBLE.
    Hwnd Create(Hwnd parent, const Rect& rect, std::u16string_view text = {}, uint32_t style = 0,
                uint32_t exStyle = 0, int32_t id = 0);

    Hwnd GetHwnd() const { return m_hwnd; }
    bool IsWindow() const;

    // The message-dispatch hook: answer a message by setting result and returning true; false
    // sends it on to DefWindowProc. mapId selects an alternate map; 0 is the main one.
    virtual bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                                      uint32_t mapId);
    // The default behaviour of a window: text, font, redraw switch, painting, closing. Controls that
    // wrap a native widget answer here what the widget does.
    virtual LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam);

    // Handled flag of cracked message maps (see MessageMap).
    bool IsMsgHandled() const { return m_msgHandled; }
    void SetMsgHandled(bool handled) { m_msgHandled = handled; }

protected:
    // Called once after WM_NCDESTROY, when no message of this window is being handled any more.
    // A window that owns itself deletes itself here.
    virtual void OnFinalMessage(Hwnd hwnd);

private:
    friend class WindowManager;
    friend struct WindowState;

    Hwnd m_hwnd;
    bool m_msgHandled = true;
    std::unique_ptr<WindowState> m_state;
};

// Window management. All of these belong to the user-interface thread; called from another thread,
// or with a null or stale handle, they do nothing and give false, 0 or an empty result.
bool IsWindow(Hwnd hwnd);
Window* WindowFromHandle(Hwnd hwnd);
bool DestroyWindow(Hwnd hwnd);

// For a child the parent, otherwise the owner (null for an unowned window).
Hwnd GetParent(Hwnd hwnd);
// Moves a child window (WS_CHILD) under another parent, keeping its place in client coordinates
// and its visibility; it is last among its new siblings. A null parent detaches it: it stays
// hidden on screen and is no longer destroyed with its old parent. Returns the old parent (the
// new one for a window that had none); null when refused: not a child, a stale handle, or a new
// parent that is the window itself or inside it.
Hwnd SetParent(Hwnd hwnd, Hwnd parent);
// GW_OWNER, GW_CHILD (first child), GW_HWNDFIRST/LAST/NEXT/PREV (among the siblings, in creation
// order).
Hwnd GetWindow(Hwnd hwnd, uint32_t relation);
bool IsChild(Hwnd parent, Hwnd hwnd);

// Returns whether the window was visible before.
bool ShowWindow(Hwnd hwnd, int32_t command);
// The window and all its ancestors have WS_VISIBLE.
bool IsWindowVisible(Hwnd hwnd);
// Returns whether the window was disabled before.
bool EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);

bool SetWindowText(Hwnd hwnd, std::u16string_view text);
std::u16string GetWindowText(Hwnd hwnd);
int32_t GetWindowTextLength(Hwnd hwnd);

void SetFont(Hwnd hwnd, HFont font, bool redraw);
HFont GetFont(Hwnd hwnd);

// GWL_STYLE, GWL_EXSTYLE, GWL_ID. Changing the style does not move, show or hide the window.
intptr_t GetWindowLong(Hwnd hwnd, int32_t index);
intptr_t SetWindowLong(Hwnd hwnd, int32_t index, intptr_t value);
int32_t GetDlgCtrlID(Hwnd hwnd);
// The direct child of parent with that id (the first one created when several share it).
Hwnd GetDlgItem(Hwnd parent, int32_t id);

// Position in the parent's client coordinates (screen for top-level windows); sends
// WM_WINDOWPOSCHANGED, whose default answer sends WM_MOVE and WM_SIZE for what changed.
// insertAfter HWND_TOPMOST / HWND_NOTOPMOST (WindowPos.h) keeps a top-level window above the
// others or lets it go back among them (WS_EX_TOPMOST tells which); other values are not kept.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
bool MoveWindow(Hwnd hwnd, int32_t x, int32_t y, int32_t cx, int32_t cy, bool repaint);
// (0, 0, width, height): windows of this layer have no frame of their own.
Rect GetClientRect(Hwnd hwnd);
// Screen coordinates.
Rect GetWindowRect(Hwnd hwnd);
Point ClientToScreen(Hwnd hwnd, Point p);
Point ScreenToClient(Hwnd hwnd, Point p);

}  // namespace plat
