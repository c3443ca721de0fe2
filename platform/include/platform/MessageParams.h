#pragma once

#include <cstdint>

#include "platform/Rect.h"

namespace plat {

// Message id and the two pointer-sized parameters every message carries.
using MsgId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

constexpr uint16_t LoWord(uintptr_t v) {
    return uint16_t(v & 0xFFFF);
}
constexpr uint16_t HiWord(uintptr_t v) {
    return uint16_t((v >> 16) & 0xFFFF);
}

// Two 16-bit halves in the low 32 bits; the upper half of a 64-bit parameter stays zero.
constexpr LParam MakeLParam(int32_t lo, int32_t hi) {
    return LParam(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16));
}
constexpr WParam MakeWParam(int32_t lo, int32_t hi) {
    return WParam(uint32_t(MakeLParam(lo, hi)));
}

// Coordinates travel as signed 16-bit values, so points left of or above a window come back
// negative.
constexpr int32_t GetXLParam(LParam lp) {
    return int16_t(LoWord(uintptr_t(lp)));
}
constexpr int32_t GetYLParam(LParam lp) {
    return int16_t(HiWord(uintptr_t(lp)));
}
constexpr LParam PackPoint(Point p) {
    return MakeLParam(p.x, p.y);
}
constexpr Point UnpackPoint(LParam lp) {
    return {GetXLParam(lp), GetYLParam(lp)};
}

}  // namespace plat
