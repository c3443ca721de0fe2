/*
 * Derives lighter or darker colours from a given one, either channel by channel or through hue,
 * saturation and lightness. Results are rounded to the nearest step and held within 0 to 255.
 */
#include "toolkit/ColorShading.h"

#include <algorithm>
#include <cmath>

namespace vuna {

namespace {

int32_t Clamp255(double v) { return int32_t(std::clamp(v, 0.0, 255.0)); }

template <class F>
plat::ColorRef PerChannel(plat::ColorRef c, F f) {
    return plat::RGB(uint8_t(f(plat::GetRValue(c))), uint8_t(f(plat::GetGValue(c))),
                     uint8_t(f(plat::GetBValue(c))));
}

// Turns a hue position into one channel between p and q. One wrap is enough, as callers pass a hue
// from 0 to 1 moved by at most a third.
double HueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

}  // namespace

// Darkens a colour whose channels add up to more than 150 and lightens others, so the shade stays
// visible. At 10 percent a channel of 200 becomes 180, and 32 in a dark colour becomes 54.
plat::ColorRef ShadeColor(plat::ColorRef color, int32_t percent) {
    const int sum = plat::GetRValue(color) + plat::GetGValue(color) + plat::GetBValue(color);
    if (sum > 150) {
        return PerChannel(color, [&](int c) { return Clamp255(c - std::floor(c * percent / 100.0 + 0.5)); });
    }
    return PerChannel(color,
                      [&](int c) { return Clamp255(c + std::floor((255 - c) * percent / 100.0 + 0.5)); });
}

plat::ColorRef LightenColor(plat::ColorRef color, int32_t percent) {
    return PerChannel(color,
                      [&](int c) { return Clamp255(c + std::floor((255 - c) * percent / 100.0 + 0.5)); });
}

plat::ColorRef RaiseLightness(plat::ColorRef color, double percent) {
    const double r = plat::GetRValue(color) / 255.0;
    const double g = plat::GetGValue(color) / 255.0;
    const double b = plat::GetBValue(color) / 255.0;
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    double l = (hi + lo) / 2;
    double h = 0;
    double s = 0;
    if (hi > lo) {
        const double d = hi - lo;
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        if (hi == r) {
            h = (g - b) / d + (g < b ? 6 : 0);
        } else if (hi == g) {
            h = (b - r) / d + 2;
        } else {
            h = (r - g) / d + 4;
        }
        h /= 6;
    }
    // Moves lightness by a share of the way to white: 0.4 at 50 percent becomes 0.7. Hue and
    // saturation stay as they were.
    l += (1 - l) * percent / 100.0;
    auto channel = [](double v) { return uint8_t(Clamp255(std::floor(v * 255 + 0.5))); };
    if (s == 0) {
        return plat::RGB(channel(l), channel(l), channel(l));
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return plat::RGB(channel(HueToChannel(p, q, h + 1.0 / 3)), channel(HueToChannel(p, q, h)),
                     channel(HueToChannel(p, q, h - 1.0 / 3)));
}

}  // namespace vuna
