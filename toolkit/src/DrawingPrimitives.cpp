#include "toolkit/DrawingPrimitives.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "orvik/TextConvert.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Pen.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna {

namespace {

constexpr int kOpenAttempts = 10;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

int32_t S(int32_t n) {
    return plat::MulDiv(n, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
}

void Line(plat::DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc.MoveToEx(x0, y0, nullptr);
    dc.LineTo(x1, y1);
}

// A one-pixel pen of the colour, selected for the scope.
class ScopedPen {
public:
    ScopedPen(plat::DeviceContext& dc, plat::ColorRef color)
        : m_dc(dc), m_pen(plat::CreatePen(plat::PS_SOLID, 1, color)), m_previous(dc.SelectObject(m_pen)) {}
    ~ScopedPen() {
        m_dc.SelectObject(m_previous);
        plat::DeleteObject(m_pen);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    plat::DeviceContext& m_dc;
    plat::HPen m_pen;
    plat::HPen m_previous;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

void DrawDirectionArrow(plat::DeviceContext& dc, const plat::Rect& rect, int32_t direction, bool keepPen) {
    plat::HPen previous;
    if (!keepPen)
        previous = dc.SelectObject(
            AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::scrollArrow].GetPen());
    const int32_t q = rect.Width() / 4;
    plat::Rect r = rect;
    r.Inflate(-q, -q);
    if (direction == eArrowUp)
        r.Offset(0, -q);
    else if (direction == eArrowLeft)
        r.Offset(-q, 0);
    const int32_t cx = (r.left + r.right) / 2;
    const int32_t cy = (r.top + r.bottom) / 2;
    for (int32_t d = -1; d <= 1; ++d) {
        switch (direction) {
            case eArrowUp:
                Line(dc, cx, cy + d, r.left, r.bottom + d);
                Line(dc, cx, cy + d, r.right, r.bottom + d);
                break;
            case eArrowDown:
                Line(dc, cx, cy + d, r.left, r.top + d);
                Line(dc, cx, cy + d, r.right, r.top + d);
                break;
            case eArrowLeft:
                Line(dc, cx + d, cy, r.right + d, r.top);
                Line(dc, cx + d, cy, r.right + d, r.bottom);
                break;
            case eArrowRight:
                Line(dc, cx + d, cy, r.left + d, r.top);
                Line(dc, cx + d, cy, r.left + d, r.bottom);
                break;
            default:
                break;
        }
    }
    if (!keepPen) dc.SelectObject(previous);
}

void DrawTriangleArrow(int32_t x, int32_t y, int32_t size, plat::ColorRef color, plat::DeviceContext& dc,
                       bool up) {
    ScopedPen pen(dc, color);
    const int32_t top = up ? y + size / 2 - 1 : y;
    for (int32_t i = 0, length = size; length > 0; ++i, length -= 2) {
        const int32_t row = up ? top - i : top + i;
        Line(dc, x + i, row, x + i + length, row);
    }
}

void DrawTriangleArrowInRect(const plat::Rect& rect, int32_t size, plat::ColorRef color,
                             plat::DeviceContext& dc, bool up) {
    DrawTriangleArrow(rect.left + (rect.Width() - size) / 2, rect.top + (rect.Height() - size / 2) / 2, size,
                      color, dc, up);
}

void DrawSmallDropArrow(bool up, plat::DeviceContext& dc, plat::ColorRef color) {
    DrawTriangleArrow(S(2), S(8), S(12), color, dc, up);
}

void DrawRightTriangleArrow(int32_t x, int32_t y, int32_t size, plat::ColorRef color,
                            plat::DeviceContext& dc) {
    ScopedPen pen(dc, color);
    for (int32_t i = 0, length = size; length > 0; ++i, length -= 2) {
        Line(dc, x + i, y + i, x + i, y + i + length);
    }
}

void DrawThickLine(plat::DeviceContext& dc, plat::Point a, plat::Point b, int32_t size, bool vertical) {
    for (int32_t d = -size / 2; d < size; ++d) {
        if (vertical)
            Line(dc, a.x, a.y + d, b.x, b.y + d);
        else
            Line(dc, a.x + d, a.y, b.x + d, b.y);
    }
}

void DrawCross(plat::DeviceContext& dc, const plat::Rect& rect, plat::ColorRef color) {
    ScopedPen pen(dc, color);
    const int32_t t = S(2);
    const int32_t h = t / 2;
    for (int32_t i = 0; i < t; ++i) {
        Line(dc, rect.left + i - h, rect.top, rect.right + i - h + 1, rect.bottom + 1);
        Line(dc, rect.left + i - h, rect.bottom, rect.right + i - h + 1, rect.top - 1);
    }
}

void DrawTextWithShadow(std::u16string_view text, int32_t length, plat::DeviceContext& dc,
                        const plat::Rect& rect, uint32_t format, bool shadow) {
    if (length >= 0) text = text.substr(0, std::min(size_t(length), text.size()));
    if (shadow) {
        const plat::ColorRef color = dc.GetTextColor();
        const auto lighter = [](uint8_t c) { return uint8_t(c + ((255 - c) * 6 + 5) / 10); };
        dc.SetTextColor(plat::RGB(lighter(plat::GetRValue(color)), lighter(plat::GetGValue(color)),
                                  lighter(plat::GetBValue(color))));
        plat::Rect moved = rect;
        moved.Offset(1, 0);
        dc.DrawText(text, &moved, format);
        dc.SetTextColor(color);
    }
    plat::Rect r = rect;
    dc.DrawText(text, &r, format);
}

void AppearanceManager::DrawScrollButton(const plat::Rect& rect, plat::DeviceContext& dc, bool pointLeft,
                                         bool filled, bool raised, bool sunken) {
    plat::Rect edge = rect;
    if (sunken) dc.DrawEdge(&edge, plat::BDR_SUNKENOUTER, plat::BF_RECT);
    if (raised && filled) dc.DrawEdge(&edge, plat::BDR_RAISEDINNER, plat::BF_RECT);
    const int32_t x0 = rect.left + S(3);
    const int32_t x1 = rect.right - S(3);
    int32_t y0 = rect.top + S(1);
    const int32_t y1 = rect.bottom - S(1);
    if ((y1 - y0) % 2 != 0) ++y0;
    const int32_t q = (x1 - x0) / 4;
    const int32_t h = (y1 - y0) / 2;
    const int32_t edgeX = pointLeft ? x1 - q : x0 + q;
    const int32_t tipX = pointLeft ? edgeX - h : edgeX + h;
    const plat::Point points[] = {{edgeX, y0}, {edgeX, y1}, {tipX, y0 + h}, {edgeX, y0}};
    if (filled)
        dc.Polygon(points, 3);
    else
        dc.Polyline(points, 4);
}

plat::Rect& GetExpanderRect(plat::Rect& out, const AppearanceManager& appearance, const plat::Rect& row) {
    const plat::Rect box = appearance.GetMetrics().expanderRect;
    out = plat::Rect::FromSize(row.left, row.top + (row.Height() - box.Height()) / 2, box.Width(),
                               box.Height());
    return out;
}

std::u16string GetWindowTextString(plat::Hwnd window) {
    return plat::GetWindowTextLength(window) > 0 ? plat::GetWindowText(window) : std::u16string();
}

const BitmapFileAccess& DefaultBitmapFileAccess() {
    static const BitmapFileAccess access{[](const std::string& path) {
                                             return ::open(path.c_str(),
                                                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                                         },
                                         [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }};
    return access;
}

bool WriteBitmapFile(plat::HBitmap bitmap, std::u16string_view fileName) {
    return WriteBitmapFile(bitmap, fileName, DefaultBitmapFileAccess());
}

bool WriteBitmapFile(plat::HBitmap bitmap, std::u16string_view fileName, const BitmapFileAccess& access) {
    plat::BitmapInfo info;
    if (!bitmap || fileName.empty() || !plat::GetObject(bitmap, &info)) return false;
    const uint32_t bits = info.bitsPixel;
    if (bits != 1 && bits != 24 && bits != 32) return false;
    const uint64_t width = uint64_t(std::max(info.width, 0));
    const uint64_t height = uint64_t(std::max(info.height, 0));
    const uint64_t sourceRow = uint64_t(std::max(info.widthBytes, 0));
    // File rows are padded to 32 bits, whatever the bitmap's own rows are.
    const uint64_t fileRow = (width * bits + 31) / 32 * 4;
    const uint32_t paletteSize = bits == 1 ? 8 : 0;
    const uint64_t imageSize = fileRow * height;
    const uint64_t offset = kFileHeaderSize + kInfoHeaderSize + paletteSize;
    if (offset + imageSize > std::numeric_limits<uint32_t>::max()) return false;
    std::vector<uint8_t> pixels(size_t(sourceRow * height));
    if (plat::GetBitmapBits(bitmap, pixels.size(), pixels.data()) != pixels.size()) return false;

    std::vector<uint8_t> out;
    out.reserve(size_t(offset + imageSize));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(offset + imageSize));
    Put32(out, 0);  // two reserved words
    Put32(out, uint32_t(offset));
    Put32(out, kInfoHeaderSize);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));  // positive: rows from the bottom up
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);  // BI_RGB
    Put32(out, uint32_t(imageSize));
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    if (bits == 1) {
        Put32(out, 0x000000);  // a 0 bit is black
        Put32(out, 0xFFFFFF);
    }
    const size_t copied = size_t(std::min(sourceRow, fileRow));
    for (uint64_t y = height; y-- > 0;) {
        const uint8_t* row = pixels.data() + y * sourceRow;
        out.insert(out.end(), row, row + copied);
        out.insert(out.end(), size_t(fileRow) - copied, uint8_t(0));
    }

    const std::string path = Orvik::toUtf8(fileName);
    int fd = -1;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        fd = access.open(path);
        if (fd >= 0) break;
        if (attempt + 1 < kOpenAttempts) access.wait();
    }
    if (fd < 0) return false;
    const bool written = WriteAll(fd, out.data(), out.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace vuna
