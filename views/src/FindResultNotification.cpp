#include "views/FindResultNotification.h"

#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "views/ViewHost.h"

namespace vuna {

intptr_t NotifyFindResults(const FindResultNotification& record) {
    ViewHost* host = GetViewHost();
    const plat::Hwnd frame = host ? host->MainWindow() : plat::Hwnd();
    if (!frame) {
        return 0;
    }
    return plat::SendMessage(frame, plat::WM_NOTIFY, 0, plat::PackPointer(&record));
}

}  // namespace vuna
