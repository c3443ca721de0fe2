#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ColorRef.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"

class QImage;

namespace plat {
class DeviceContext;
}

namespace vuna::gallery {

// One page of the gallery: a window of its own size that paints what the toolkit computes.
class GalleryPage : public plat::Window {
public:
    // The client size the page needs at the manager's current metrics.
    virtual plat::Size GetPageSize() const = 0;
    // What the page shows where it draws nothing; a picture of only this colour shows nothing.
    virtual plat::ColorRef GetBackground() const = 0;
    // Once the page is shown: pages that show further windows make them here.
    virtual void OnShown() {}
    // The picture is taken from the screen, with every window over the page, not from the page.
    virtual bool CapturesScreen() const { return false; }
    // A picture the page took itself while something modal stood over it; null when none.
    virtual const QImage* OwnShot() const { return nullptr; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

protected:
    virtual void Paint(plat::DeviceContext& dc) = 0;
};

// A distance given for 96 DPI at the manager's horizontal DPI.
int32_t Scaled(int32_t n);
// Text in the manager's font (the default one unless bold), transparent, in the colour given.
void DrawLabel(plat::DeviceContext& dc, int32_t x, int32_t y, std::u16string_view text, plat::ColorRef color,
               bool bold = false);

}  // namespace vuna::gallery
