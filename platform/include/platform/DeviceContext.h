#pragma once

#include <cstdint>
#include <memory>

#include "platform/ColorRef.h"
#include "platform/Rect.h"

namespace plat {

class Surface;

// Draws on a surface, limited to a clip area: the update region inside WM_PAINT, the client area
// from GetDC, the whole surface for a memory context. Coordinates are those of the surface; edges
// follow the half-open rule of Rect (right and bottom are not drawn).
class DeviceContext {
public:
    // A memory context on a surface the caller keeps alive.
    explicit DeviceContext(Surface& target);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Surface& GetSurface() const;
    // Bounding rectangle of the clip area.
    Rect GetClipBox() const;

    void FillSolidRect(const Rect& rect, ColorRef color);
    // Copies cx x cy pixels from (sx, sy) of src to (x, y); only SRCCOPY. The source may be this
    // context, with overlapping areas. Source pixels outside its surface are not copied.
    bool BitBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, const DeviceContext& src, int32_t sx,
                int32_t sy, uint32_t rop);
    ColorRef GetPixel(int32_t x, int32_t y) const;

private:
    friend struct DeviceContextAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
