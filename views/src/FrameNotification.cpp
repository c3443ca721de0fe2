/*
 * Sends a code with its sender and 16 payload bytes to the main window as WM_NOTIFY. It returns
 * the window's answer, or 0 when there is no host or window or the code is out of range.
 */
#include "views/FrameNotification.h"

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "views/ViewHost.h"

namespace vuna {

intptr_t NotifyMainFrame(int32_t code, plat::Hwnd from, const std::array<uint8_t, 16>& payload) {
    ViewHost* host = GetViewHost();
    if (!host || code < kFrameNotifyFirst || code > kFrameNotifyLast) {
        return 0;
    }
    const plat::Hwnd frame = host->MainWindow();
    if (!frame) {
        return 0;
    }
    FrameNotification record;
    record.header.hwndFrom = from;
    record.header.code = code;
    record.payload = payload;
    return plat::SendMessage(frame, plat::WM_NOTIFY, 0, plat::PackPointer(&record));
}

}  // namespace vuna
