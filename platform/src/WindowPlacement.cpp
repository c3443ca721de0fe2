#include "platform/windows/WindowPlacement.h"

#include <QWidget>
#include <unordered_map>

#include "WindowManager.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Monitor.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "platform/core/WindowPos.h"

namespace plat {

namespace {

// The normal rectangle of windows that are minimised or maximised now.
std::unordered_map<Hwnd, Rect>& NormalRects() {
    static std::unordered_map<Hwnd, Rect> rects;
    return rects;
}

Rect NormalRect(Hwnd hwnd) {
    const auto it = NormalRects().find(hwnd);
    return it != NormalRects().end() ? it->second : GetWindowRect(hwnd);
}

void ForgetDeadWindows() {
    std::erase_if(NormalRects(), [](const auto& entry) { return !IsWindow(entry.first); });
}

void Place(Hwnd hwnd, const Rect& r) {
    SetWindowPos(hwnd, Hwnd(), r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool IsIconic(Hwnd hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0; }

bool IsZoomed(Hwnd hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0; }

bool WindowPlacementService::ApplyShowCommand(Hwnd hwnd, int32_t command) {
    const bool minimize =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ||
        (!minimize && !maximize && !restore)) {
        return false;
    }
    ForgetDeadWindows();
    const uintptr_t style = uintptr_t(GetWindowLong(hwnd, GWL_STYLE));
    const bool wasNormal = !(style & (WS_MINIMIZE | WS_MAXIMIZE));
    if (restore && wasNormal) {
        return false;
    }
    if (wasNormal && !restore) {
        NormalRects()[hwnd] = GetWindowRect(hwnd);
    }
    uintptr_t next = style & ~uintptr_t(WS_MINIMIZE | WS_MAXIMIZE);
    next |= minimize ? WS_MINIMIZE : (maximize ? WS_MAXIMIZE : 0);
    SetWindowLong(hwnd, GWL_STYLE, intptr_t(next));
    QWidget* widget = nullptr;
    if (WindowState* st = WindowManager::Instance().State(hwnd)) {
        widget = st->widget;
    }
    if (maximize) {
        MonitorInfo info;
        if (GetMonitorInfo(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) {
            Place(hwnd, info.rcWork);
        }
        SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED,
                    MakeLParam(GetClientRect(hwnd).right, GetClientRect(hwnd).bottom));
    } else if (minimize) {
        if (widget) {
            widget->showMinimized();
        }
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    } else {
        if (widget && widget->isMinimized()) {
            widget->showNormal();
        }
        if (!wasNormal) {
            Place(hwnd, NormalRect(hwnd));
            NormalRects().erase(hwnd);
        }
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MakeLParam(GetClientRect(hwnd).right, GetClientRect(hwnd).bottom));
    }
    return true;
}

bool GetWindowPlacement(Hwnd hwnd, WindowPlacement* placement) {
    if (!IsWindow(hwnd) || !placement) {
        return false;
    }
    placement->flags = 0;
    placement->showCmd =
        IsIconic(hwnd) ? SW_SHOWMINIMIZED : (IsZoomed(hwnd) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = NormalRect(hwnd);
    return true;
}

bool SetWindowPlacement(Hwnd hwnd, const WindowPlacement* placement) {
    if (!IsWindow(hwnd) || !placement) {
        return false;
    }
    Rect normal = placement->rcNormalPosition;
    if (!MonitorFromRect(normal, MONITOR_DEFAULTTONULL)) {
        MonitorInfo info;
        if (GetMonitorInfo(MonitorFromRect(normal, MONITOR_DEFAULTTONEAREST), &info)) {
            const Rect work = info.rcWork;
            normal = Rect::FromSize(work.left, work.top, std::min(normal.Width(), work.Width()),
                                    std::min(normal.Height(), work.Height()));
        }
    }
    ShowWindow(hwnd, SW_RESTORE);
    Place(hwnd, normal);
    if (placement->showCmd == SW_SHOWMINIMIZED || placement->showCmd == SW_SHOWMAXIMIZED) {
        ShowWindow(hwnd, int32_t(placement->showCmd));
    } else if (placement->showCmd != SW_HIDE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return true;
}

}  // namespace plat
