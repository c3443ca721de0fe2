#pragma once

#include <QPointer>
#include <QRegion>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowWidget.h"
#include "platform/drawing/FontHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"
#include "platform/drawing/Surface.h"

namespace plat {

class DrawLog;

// Everything the layer keeps about a live window; it lives until the window's final message.
struct WindowState {
    QPointer<WindowWidget> widget;
    Hwnd parent;  // WS_CHILD only
    Hwnd owner;   // top-level windows only
    std::vector<Hwnd> children;
    std::vector<Hwnd> owned;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int32_t id = 0;
    std::u16string text;
    HFont font;
    // The window's hold on its font: a font deleted while the window still has it keeps drawing.
    std::shared_ptr<const void> fontHold;
    // In the parent's client coordinates; screen coordinates for a top-level window.
    Rect rect;

    Surface surface;
    // Tests: what the window's device contexts draw is recorded here.
    DrawLog* drawLog = nullptr;
    QRegion update;
    // SetWindowRgn: the window shows and paints only inside it (window coordinates).
    std::optional<QRegion> windowRegion;
    bool erasePending = false;
    bool redraw = true;
    // Counts BeginPaint calls, so that a WM_PAINT handler that never began painting does not get
    // the same WM_PAINT again and again.
    uint64_t paintsBegun = 0;

    int dispatchDepth = 0;
    bool destroying = false;
    bool finalPending = false;
    // Set while the layer moves the widget itself, so the widget's events do not echo back.
    bool applyingGeometry = false;
};

}  // namespace plat
