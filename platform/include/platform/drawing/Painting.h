#pragma once

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

class DeviceContext;
class DrawLog;

// Painting works on each window's retained surface. Invalid areas collect in the window's update
// region; when the queue has nothing else to deliver, the window gets one WM_PAINT for all of it.
// Between WM_SETREDRAW FALSE and TRUE a window (with its children) collects but is not painted.
struct PaintStruct {
    DeviceContext* hdc = nullptr;
    // Whether the background still has to be erased (no WM_ERASEBKGND handler erased it).
    bool erase = false;
    // Bounding rectangle of the area being painted, client coordinates.
    Rect rcPaint;
};

// rect null: the whole client area. erase: WM_ERASEBKGND is sent by the next BeginPaint.
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase);
bool ValidateRect(Hwnd hwnd, const Rect* rect);
// Sends WM_PAINT now when the window has an invalid area.
bool UpdateWindow(Hwnd hwnd);
// RDW_INVALIDATE, RDW_VALIDATE, RDW_ERASE, RDW_ALLCHILDREN, RDW_UPDATENOW; rect null means the
// whole client area.
bool RedrawWindow(Hwnd hwnd, const Rect* rect, uint32_t flags);

// Takes the update region (the device context is clipped to it), erases when asked, and leaves the
// window valid; areas invalidated before EndPaint schedule another WM_PAINT.
DeviceContext* BeginPaint(Hwnd hwnd, PaintStruct* ps);
bool EndPaint(Hwnd hwnd, const PaintStruct* ps);

// A device context on the window's surface, clipped to the client area, for drawing outside
// WM_PAINT; what it draws shows once it is released. Without a window: a context of the screen,
// to measure text and read its DPI, whose drawing goes nowhere.
DeviceContext* GetDC(Hwnd hwnd);
int ReleaseDC(Hwnd hwnd, DeviceContext* dc);

// For tests: the contexts that BeginPaint and GetDC give for the window record into log (null
// stops); the log must outlive the window or be detached first.
void SetWindowDrawLog(Hwnd hwnd, DrawLog* log);

}  // namespace plat
