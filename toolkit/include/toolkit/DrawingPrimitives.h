#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

class AppearanceManager;

// Small drawing routines shared by the toolkit's controls. Sizes they choose themselves are given
// for 96 DPI and scaled by the appearance manager's screen DPI. A routine that makes a pen puts the
// previous one back and deletes its own.

enum ArrowDirection : int32_t { eArrowUp = 0, eArrowDown = 1, eArrowLeft = 2, eArrowRight = 3 };

// A chevron of two three-pixel strokes inside the rectangle shrunk by a quarter of its width;
// in the theme's scroll-arrow pen unless keepPen.
void DrawDirectionArrow(plat::DeviceContext& dc, const plat::Rect& rect, int32_t direction, bool keepPen);
// A filled triangle of horizontal lines: size long at (x, y) (up: at y + size / 2 - 1), each next
// one 2 shorter, one pixel right and one further down (up: up).
void DrawTriangleArrow(int32_t x, int32_t y, int32_t size, plat::ColorRef color, plat::DeviceContext& dc,
                       bool up);
void DrawTriangleArrowInRect(const plat::Rect& rect, int32_t size, plat::ColorRef color,
                             plat::DeviceContext& dc, bool up);
void DrawSmallDropArrow(bool up, plat::DeviceContext& dc, plat::ColorRef color);
// Pointing right, of vertical lines: size long at (x, y), each next 2 shorter, one right and one down.
void DrawRightTriangleArrow(int32_t x, int32_t y, int32_t size, plat::ColorRef color,
                            plat::DeviceContext& dc);
// size + size / 2 parallel lines in the current pen, offset from -size / 2 to size - 1 in x (in y
// with vertical).
void DrawThickLine(plat::DeviceContext& dc, plat::Point a, plat::Point b, int32_t size, bool vertical);
void DrawCross(plat::DeviceContext& dc, const plat::Rect& rect, plat::ColorRef color);
// length -1: up to the end. The shadow is the text one pixel right in the text colour lightened
// by 60 %.
void DrawTextWithShadow(std::u16string_view text, int32_t length, plat::DeviceContext& dc,
                        const plat::Rect& rect, uint32_t format, bool shadow);
// The expander box of the manager's metrics at the row's left edge, centred vertically.
plat::Rect& GetExpanderRect(plat::Rect& out, const AppearanceManager& appearance, const plat::Rect& row);
std::u16string GetWindowTextString(plat::Hwnd window);

// Where WriteBitmapFile opens its file and waits between attempts; tests replace them.
struct BitmapFileAccess {
    // A descriptor open for writing, or -1.
    std::function<int(const std::string& path)> open;
    std::function<void()> wait;
};
// The default: open(2) with O_WRONLY | O_CREAT | O_TRUNC, 50 ms between attempts.
const BitmapFileAccess& DefaultBitmapFileAccess();
// Writes the bitmap (1, 24 or 32 bits per pixel) as a BMP file, trying 10 times to open it. False
// when it is not written; a file begun but not finished is removed.
bool WriteBitmapFile(plat::HBitmap bitmap, std::u16string_view fileName);
bool WriteBitmapFile(plat::HBitmap bitmap, std::u16string_view fileName, const BitmapFileAccess& access);

}  // namespace vuna
