/*
 * Reports a single DPI and pixel ratio taken from the primary screen, falling back to 96 and 1.0
 * without one; a handle the window manager has no state for gets 0.
 */
#include "platform/windows/Dpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "WindowManager.h"

namespace plat {

int32_t GetScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int32_t(std::lround(screen->logicalDotsPerInchY())) : 96;
}

int32_t GetDpiForWindow(Hwnd hwnd) { return WindowManager::Instance().State(hwnd) ? GetScreenDpi() : 0; }

double GetDevicePixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace plat
