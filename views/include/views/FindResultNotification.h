#pragma once

#include <array>
#include <cstdint>

#include "views/FrameNotification.h"

namespace vuna {

// Frame notifications -2200 (find results of a view changed) and -2199 (the current match
// changed) carry more than the 16-byte payload: the record begins with a FrameNotification, so a
// receiver that reads only that still finds code and payload where it expects them.
struct FindResultNotification {
    FrameNotification base;  // payload: the line file's 16-byte value
    int64_t value = 0;       // -2199: the match index
    std::array<uint8_t, 16> viewGuid{};
    std::array<uint8_t, 16> queryId{};
    bool finished = false;
};

// The idFrom that tells a FindResultNotification from a bare FrameNotification of the same code.
constexpr uintptr_t kFindResultRecordMark = 0x46524E;

// Sends the record, marked, to the host's main window; 0 without one.
intptr_t NotifyFindResults(const FindResultNotification& record);
// The whole record when the notification is one; null for a bare FrameNotification.
const FindResultNotification* AsFindResultNotification(const FrameNotification& notification);

}  // namespace vuna
