#include "toolkit/TreeListEditNotify.h"

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"

namespace vuna {

bool SendEditNotify(plat::Hwnd editor, int32_t code, TreeListEditNotify& record) {
    const plat::Hwnd parent = plat::GetParent(editor);
    if (!plat::IsWindow(parent)) {
        return false;
    }
    const int32_t id = plat::GetDlgCtrlID(editor);
    record.header.hwndFrom = editor;
    record.header.idFrom = uintptr_t(id);
    record.header.code = code;
    plat::SendMessage(parent, plat::WM_NOTIFY, plat::WParam(id), plat::PackPointer(&record));
    return true;
}

}  // namespace vuna
