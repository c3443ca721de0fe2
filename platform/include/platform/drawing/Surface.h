#pragma once

#include <memory>

#include "platform/core/ColorRef.h"
#include "platform/core/Rect.h"

namespace plat {

// A retained picture: what a window painted stays here until it paints again, so showing the window
// (on screen, offscreen, in a test snapshot) only copies pixels and never asks the window to paint.
class Surface {
public:
    Surface();
    explicit Surface(Size size, ColorRef fill = RGB(255, 255, 255));
    ~Surface();
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);

    Size GetSize() const;
    // Keeps the part that both sizes share; new pixels take fill.
    void Resize(Size size, ColorRef fill = RGB(255, 255, 255));
    // CLR_INVALID outside the surface.
    ColorRef GetPixel(int32_t x, int32_t y) const;

private:
    friend struct SurfaceAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
