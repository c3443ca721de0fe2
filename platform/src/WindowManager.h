#pragma once

#include <vector>

#include "WindowState.h"
#include "platform/Hwnd.h"
#include "platform/MessageParams.h"
#include "platform/Window.h"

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
    void Finish(Window& window, Hwnd hwnd);

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

}  // namespace plat
