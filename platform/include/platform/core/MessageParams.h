#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Rect.h"

namespace plat {

// Message id and the two pointer-sized parameters every message carries.
using MsgId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

constexpr uint16_t LoWord(uintptr_t v) { return uint16_t(v & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t v) { return uint16_t((v >> 16) & 0xFFFF); }

// Two 16-bit halves in the low 32 bits; the upper half of a 64-bit parameter stays zero.
constexpr LParam MakeLParam(int32_t lo, int32_t hi) {
    return LParam(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16));
}
constexpr WParam MakeWParam(int32_t lo, int32_t hi) { return WParam(uint32_t(MakeLParam(lo, hi))); }

// Coordinates travel as signed 16-bit values, so points left of or above a window come back
// negative.
constexpr int32_t GetXLParam(LParam lp) { return int16_t(LoWord(uintptr_t(lp))); }
constexpr int32_t GetYLParam(LParam lp) { return int16_t(HiWord(uintptr_t(lp))); }
constexpr LParam PackPoint(Point p) { return MakeLParam(p.x, p.y); }
constexpr Point UnpackPoint(LParam lp) { return {GetXLParam(lp), GetYLParam(lp)}; }

// Records, buffers and texts travel by address in either parameter. The receiver reads or fills
// them before SendMessage returns, so only a sent message may carry the address of a local record
// (a posted one takes a PostedRecord). PackPointer(&record) gives the lParam,
// PackPointer<WParam>(dc) the wParam; UnpackPointer<const NotifyHeader>(lParam) reads it back.
template <typename Param = LParam, typename T>
Param PackPointer(T* p) {
    static_assert(std::is_same_v<Param, WParam> || std::is_same_v<Param, LParam>,
                  "a pointer travels in a WParam or an LParam");
    static_assert(!std::is_function_v<T>, "functions do not travel in message parameters");
    return reinterpret_cast<Param>(p);
}

// The parameter's type is the message's own: a bare integer (a literal 0) is not a parameter.
template <typename T, typename Param>
T* UnpackPointer(Param param) {
    static_assert(std::is_same_v<Param, WParam> || std::is_same_v<Param, LParam>,
                  "a pointer travels in a WParam or an LParam");
    static_assert(!std::is_function_v<T>, "functions do not travel in message parameters");
    return reinterpret_cast<T*>(param);
}

}  // namespace plat
