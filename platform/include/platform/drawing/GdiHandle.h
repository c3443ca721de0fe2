#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/MessageParams.h"

namespace plat {

// A drawing-object handle: a number the layer looks up in its object tables, never a pointer that
// callers could follow after the object is gone. Numbers are not reused, so a handle kept past
// its object's deletion finds either the object (still held by a device context or a window) or
// nothing.
template <class Tag>
class GdiHandle {
public:
    constexpr GdiHandle() = default;

    static constexpr GdiHandle FromValue(uint64_t value) {
        GdiHandle h;
        h.m_value = value;
        return h;
    }
    // Fonts travel in message parameters (WM_SETFONT, WM_GETFONT).
    static constexpr GdiHandle FromParam(uintptr_t param) { return FromValue(uint64_t(param)); }
    constexpr uint64_t Value() const { return m_value; }
    constexpr WParam ToWParam() const { return WParam(m_value); }
    constexpr LResult ToLResult() const { return LResult(m_value); }

    constexpr bool IsNull() const { return m_value == 0; }
    constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(GdiHandle, GdiHandle) = default;

private:
    uint64_t m_value = 0;
};

using HFont = GdiHandle<struct FontTag>;
using HBrush = GdiHandle<struct BrushTag>;
using HPen = GdiHandle<struct PenTag>;
using HBitmap = GdiHandle<struct BitmapTag>;
using HRgn = GdiHandle<struct RegionTag>;
using HIcon = GdiHandle<struct IconTag>;
using HImageList = GdiHandle<struct ImageListTag>;

}  // namespace plat

template <class Tag>
struct std::hash<plat::GdiHandle<Tag>> {
    size_t operator()(plat::GdiHandle<Tag> h) const noexcept { return std::hash<uint64_t>()(h.Value()); }
};
