#pragma once

#include <string>

#include "platform/drawing/GdiHandle.h"
#include "platform/windows/Window.h"
#include "toolkit/GraphPainter.h"

namespace vuna {

// The child window that shows one chart: it passes its size and paint messages to its painter.
// The owner gives it its title before creating it, hands the painter its data and colours, and
// answers the window's timer 0 (hide the value box once the mouse has left), mouse moves and
// clicks itself, by deriving from it or in a map it chains to; the view leaves them unanswered.
class GraphicsView : public plat::Window {
public:
    // The interval of timer 0, started when the window is created.
    static constexpr uint32_t kTimerInterval = 10;

    GraphicsView();
    ~GraphicsView() override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // A small drop arrow over the chart's top-left corner.
    bool showDropArrow = false;
    // The window text, set when the window is created.
    std::u16string title;

    // A picture shown unscaled at (1, 1) in place of the chart; the view owns it from here on.
    void SetPicture(plat::HBitmap picture);
    plat::HBitmap GetPicture() const { return m_picture; }
    GraphPainter& Painter() { return m_painter; }

private:
    void OnPaint(plat::Hwnd hwnd);

    plat::HBitmap m_picture;
    GraphPainter m_painter;
};

}  // namespace vuna
