/*
 * Fills in the header and sends the record to the list's parent as WM_NOTIFY; SendMessage returns
 * after the parent has handled it, so the record may live on the caller's stack.
 */
#include "dialogs/ListNotification.h"

#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {

void SendListNotification(plat::Hwnd list, ListNotification& record) {
    const int32_t id = plat::GetDlgCtrlID(list);
    record.header.hwndFrom = list;
    record.header.idFrom = uintptr_t(id);
    record.header.code = 0;
    if (const plat::Hwnd parent = plat::GetParent(list))
        plat::SendMessage(parent, plat::WM_NOTIFY, plat::WParam(id),
                          plat::PackPointer<plat::LParam>(&record));
}

}  // namespace vuna
