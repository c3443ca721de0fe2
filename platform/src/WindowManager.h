#pragma once

#include <memory>
#include <vector>

#include "WindowState.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Window.h"

namespace plat {

// The window table of the user-interface thread: handles, creation, destruction and delivery.
class WindowManager {
public:
    static WindowManager& Instance();

    Window* Lookup(Hwnd hwnd) const;
    WindowState* State(Hwnd hwnd) const;

    Hwnd Create(Window& window, Hwnd parent, const Rect& rect, std::u16string_view text, uint32_t style,
                uint32_t exStyle, int32_t id);
    bool Destroy(Hwnd hwnd);
    // Calls the window's map, then DefWindowProc when the map left the message unanswered.
    LResult Dispatch(Window& window, Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam);
    // The state of an object whose window is gone by the time its destructor runs.
    void Forget(Window& window);

    // Live windows in slot order.
    std::vector<Hwnd> AllWindows() const;
    // Visible with every ancestor, and no WM_SETREDRAW FALSE on it or an ancestor.
    bool CanPaint(Hwnd hwnd) const;

private:
    struct Slot {
        Window* window = nullptr;
        uint32_t generation = 1;
    };

    Hwnd Allocate(Window& window);
    void Release(Hwnd hwnd);
    void SendDestroy(Hwnd hwnd);
    void SendNcDestroy(Hwnd hwnd);
    // state is the record of the window that ended: the object's own, or one it left behind.
    void Finish(Window& window, Hwnd hwnd, WindowState* state);

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    // Records of windows destroyed inside one of their own messages whose object already has a new
    // window; each goes when its last message has been answered.
    std::vector<std::unique_ptr<WindowState>> m_retired;
};

}  // namespace plat
