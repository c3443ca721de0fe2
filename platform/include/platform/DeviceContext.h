#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ColorRef.h"
#include "platform/GdiHandle.h"
#include "platform/Rect.h"
#include "platform/TextMetric.h"

namespace plat {

class DrawLog;
class Surface;

// Draws on a surface, limited to a clip area: the update region inside WM_PAINT, the client area
// from GetDC, the whole surface for a memory context. Drawing follows GDI's pixel rules: shapes
// are not antialiased, rectangles are half-open (right and bottom are not drawn), a line leaves
// out its last point, text is placed from the top of its cell.
//
// Device coordinates are logical ones moved by the viewport origin; clip regions are in device
// coordinates.
class DeviceContext {
public:
    // A memory context on a surface the caller keeps alive.
    explicit DeviceContext(Surface& target);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Surface& GetSurface() const;
    // Bounding rectangle of the clip area, in logical coordinates.
    Rect GetClipBox() const;

    // Each returns the object selected before. A handle that is no object (any more) selects
    // nothing and returns null. A bitmap goes only into a context from CreateCompatibleDC, which
    // then draws on it.
    HFont SelectObject(HFont font);
    HBrush SelectObject(HBrush brush);
    HPen SelectObject(HPen pen);
    HBitmap SelectObject(HBitmap bitmap);
    HFont GetCurrentFont() const;
    // The region is copied, in device coordinates; null removes the clip region. It is cut to the
    // context's own area (the update region, the client area).
    int32_t SelectClipRgn(HRgn rgn);

    ColorRef SetTextColor(ColorRef color);
    ColorRef GetTextColor() const;
    ColorRef SetBkColor(ColorRef color);
    ColorRef GetBkColor() const;
    int32_t SetBkMode(int32_t mode);
    int32_t GetBkMode() const;
    uint32_t SetTextAlign(uint32_t align);
    uint32_t GetTextAlign() const;
    bool SetViewportOrgEx(int32_t x, int32_t y, Point* previous);
    Point GetViewportOrg() const;
    int32_t GetDeviceCaps(int32_t index) const;

    void FillSolidRect(const Rect& rect, ColorRef color);
    // Blends argb (0xAARRGGBB, alpha in the top byte) over what the rectangle shows.
    void FillTranslucentRect(const Rect& rect, uint32_t argb);
    // An outline width pixels wide along the inside of the rectangle.
    void FrameWideRect(const Rect& rect, int32_t width, ColorRef color);
    void FillRect(const Rect& rect, HBrush brush);
    // A one-pixel border just inside the rectangle.
    void FrameRect(const Rect& rect, HBrush brush);
    void FillRgn(HRgn rgn, HBrush brush);
    // A border of width x height pixels inside the region's edges.
    void FrameRgn(HRgn rgn, HBrush brush, int32_t width, int32_t height);
    // PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS with the selected brush.
    bool PatBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop);
    // SRCCOPY and SRCINVERT read cx x cy pixels at (sx, sy) of src (in src's logical coordinates);
    // raster operations without a source work as in PatBlt. The source may be this context, with
    // overlapping areas. Source pixels outside its surface are not copied.
    bool BitBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, const DeviceContext* src, int32_t sx,
                int32_t sy, uint32_t rop);
    bool BitBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, const DeviceContext& src, int32_t sx,
                int32_t sy, uint32_t rop) {
        return BitBlt(x, y, cx, cy, &src, sx, sy, rop);
    }

    bool MoveToEx(int32_t x, int32_t y, Point* previous);
    // From the current position to (x, y), which becomes the current position and is not drawn.
    bool LineTo(int32_t x, int32_t y);
    bool Polyline(const Point* points, size_t count);
    // Filled with the brush, outlined with the pen, closed.
    bool Polygon(const Point* points, size_t count);
    bool Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // BDR_* edges on BF_* sides in the system's 3D colours; BF_ADJUST shrinks rect by them.
    bool DrawEdge(Rect* rect, uint32_t edge, uint32_t flags);

    // options ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED clips to it. Placed by
    // the text alignment; in OPAQUE mode the text cell gets the background colour.
    bool ExtTextOut(int32_t x, int32_t y, uint32_t options, const Rect* rect, std::u16string_view text);
    bool TextOut(int32_t x, int32_t y, std::u16string_view text) {
        return ExtTextOut(x, y, 0, nullptr, text);
    }
    // DT_* formats; the height of the text, 0 on failure. DT_CALCRECT draws nothing and sets
    // rect's right and bottom to the text's extent (an empty text has none).
    int32_t DrawText(std::u16string_view text, Rect* rect, uint32_t format);
    bool GetTextExtentPoint32(std::u16string_view text, Size* size) const;
    bool GetTextMetrics(TextMetric* metrics) const;

    ColorRef SetPixel(int32_t x, int32_t y, ColorRef color);
    // CLR_INVALID outside the surface.
    ColorRef GetPixel(int32_t x, int32_t y) const;

    // Records every following operation into log (null stops); the log outlives the recording.
    void SetDrawLog(DrawLog* log);
    DrawLog* GetDrawLog() const;

private:
    friend struct DeviceContextAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A memory context like dc (the screen when null) with a 1 x 1 bitmap selected; DeleteDC ends it.
DeviceContext* CreateCompatibleDC(const DeviceContext* dc);
bool DeleteDC(DeviceContext* dc);

}  // namespace plat
