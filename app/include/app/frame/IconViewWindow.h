#pragma once

#include <functional>

#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Window.h"

namespace vuna {

// A window that shows the images of the appearance manager; its owner paints it.
class IconViewWindow : public plat::Window {
public:
    using Painter = std::function<void(plat::DeviceContext& dc, const plat::Rect& client)>;
    void SetPainter(Painter painter) { m_painter = std::move(painter); }

    // Fills the client area with the menu brush and draws every image of each icon size (16, 20,
    // 24, 32, 48) 48 pixels apart, wrapping at the right edge, each size from a new row.
    static void PaintImages(plat::DeviceContext& dc, const plat::Rect& client);
    static constexpr int32_t kCell = 48;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    Painter m_painter;
};

}  // namespace vuna
