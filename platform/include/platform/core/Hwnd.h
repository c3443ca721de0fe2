#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/MessageParams.h"

namespace plat {

// A window handle: a slot in the window table and the generation of that slot. Destroying a window
// moves its slot to the next generation, so a stale handle (a message queued before the window
// died, a handle kept by a peer) never reaches the next window that takes the slot.
class Hwnd {
public:
    constexpr Hwnd() = default;
    constexpr Hwnd(uint32_t slot, uint32_t generation) : m_value((uint64_t(generation) << 32) | slot) {}

    // Handles travel in message parameters (the focus window of WM_SETFOCUS, WM_CAPTURECHANGED).
    static constexpr Hwnd FromValue(uint64_t value) {
        Hwnd h;
        h.m_value = value;
        return h;
    }
    static constexpr Hwnd FromParam(uintptr_t param) { return FromValue(uint64_t(param)); }
    constexpr uint64_t Value() const { return m_value; }
    constexpr WParam ToWParam() const { return WParam(m_value); }
    constexpr LParam ToLParam() const { return LParam(m_value); }

    constexpr uint32_t Slot() const { return uint32_t(m_value & 0xFFFFFFFFu); }
    constexpr uint32_t Generation() const { return uint32_t(m_value >> 32); }

    constexpr bool IsNull() const { return m_value == 0; }
    constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(Hwnd, Hwnd) = default;

private:
    uint64_t m_value = 0;
};

}  // namespace plat

template <>
struct std::hash<plat::Hwnd> {
    size_t operator()(plat::Hwnd h) const noexcept { return std::hash<uint64_t>()(h.Value()); }
};
