#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Edges are half-open: a rectangle holds the points left <= x < right and top <= y < bottom.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    static constexpr Rect FromSize(int32_t x, int32_t y, int32_t cx, int32_t cy) {
        return {x, y, x + cx, y + cy};
    }

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr Point TopLeft() const { return {left, top}; }
    // A rectangle with no area is empty, also one whose edges are swapped.
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    constexpr void Offset(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void Inflate(int32_t dx, int32_t dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }

    // The common part; all zero when the two do not overlap, so empty results compare equal.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    // The bounding rectangle; an empty operand does not count, two empty ones give all zero.
    static constexpr Rect Union(const Rect& a, const Rect& b) {
        if (a.IsEmpty()) {
            return b.IsEmpty() ? Rect{} : b;
        }
        if (b.IsEmpty()) {
            return a;
        }
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }
    constexpr bool Intersects(const Rect& other) const { return !Intersect(*this, other).IsEmpty(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The forms that ported drawing code calls; they report whether the result has an area.
inline bool IntersectRect(Rect* dst, const Rect& a, const Rect& b) {
    *dst = Rect::Intersect(a, b);
    return !dst->IsEmpty();
}
inline bool UnionRect(Rect* dst, const Rect& a, const Rect& b) {
    *dst = Rect::Union(a, b);
    return !dst->IsEmpty();
}
inline bool PtInRect(const Rect& r, Point p) { return r.Contains(p); }
inline bool IsRectEmpty(const Rect& r) { return r.IsEmpty(); }

}  // namespace plat
