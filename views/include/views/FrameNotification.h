#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/NotifyHeader.h"

namespace vuna {

// The record of a frame notification: a WM_NOTIFY to the main frame window with a code from
// kFrameNotifyFirst to kFrameNotifyLast and 16 bytes of payload.
struct FrameNotification {
    plat::NotifyHeader header;
    std::array<uint8_t, 16> payload{};
};
constexpr int32_t kFrameNotifyFirst = -2200;
constexpr int32_t kFrameNotifyLast = -2100;

// Sends the notification to the host's main window (SendMessage, so the payload need live only
// for the call). Nothing without a host, without a main window or for a code outside the range;
// returns the main window's answer.
intptr_t NotifyMainFrame(int32_t code, plat::Hwnd from, const std::array<uint8_t, 16>& payload = {});

}  // namespace vuna
