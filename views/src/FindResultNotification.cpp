/*
 * Sends find results to the main window as WM_NOTIFY and lets the receiver recognise them by the
 * mark in idFrom.
 */
#include "views/FindResultNotification.h"

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "views/ViewHost.h"

namespace vuna {

intptr_t NotifyFindResults(const FindResultNotification& record) {
    ViewHost* host = GetViewHost();
    const plat::Hwnd frame = host ? host->MainWindow() : plat::Hwnd();
    if (!frame) {
        return 0;
    }
    // The mark goes into a local copy, so the receiver must not keep the pointer after the call.
    FindResultNotification marked = record;
    marked.base.header.idFrom = kFindResultRecordMark;
    return plat::SendMessage(frame, plat::WM_NOTIFY, 0, plat::PackPointer(&marked));
}

const FindResultNotification* AsFindResultNotification(const FrameNotification& notification) {
    if (notification.header.idFrom != kFindResultRecordMark) return nullptr;
    return reinterpret_cast<const FindResultNotification*>(&notification);
}

}  // namespace vuna
