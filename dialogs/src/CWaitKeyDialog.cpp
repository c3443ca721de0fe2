#include "dialogs/CWaitKeyDialog.h"

#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

// Process-wide, as the hook procedure has no other way to its dialog; user-interface thread only.
CWaitKeyDialog* g_current = nullptr;
plat::HHook g_hook;

}  // namespace

plat::DialogTemplate CWaitKeyDialog::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Wait for key....", 0, 257, 63);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    t.items = {
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(200, 44, 50, 12), {}},
        {u"msctls_progress32", u"", kProgressId, plat::WS_BORDER, 0, at(7, 23, 243, 12), {}},
        // Centred over the whole bar: the desktop's font is wider than the one the size was made for.
        {u"Static", u"Press key for macro execution!", -1, plat::SS_CENTER, 0, at(7, 7, 243, 8), {}},
    };
    return t;
}

CWaitKeyDialog::CWaitKeyDialog() : CToolDialog(MakeTemplate(), u"") {}

CWaitKeyDialog::~CWaitKeyDialog() { StopWaiting(); }

CWaitKeyDialog* CWaitKeyDialog::Current() { return g_current; }

void CWaitKeyDialog::OnInit() {
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Hwnd bar = plat::GetDlgItem(hwnd, kProgressId);
    plat::SendMessage(bar, plat::PBM_SETRANGE, 0, plat::MakeLParam(0, ticksLeft));
    plat::SetTimer(hwnd, kTimerId, kTickMs);
    plat::SendMessage(bar, plat::PBM_SETPOS, plat::WParam(ticksLeft), 0);
    // One waiting dialog at a time: a second one takes no keys.
    if (!g_current) {
        g_current = this;
        g_hook = plat::SetMessageFilterHook(&WaitKeyHookProc);
    }
}

bool CWaitKeyDialog::OnMessage(plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result) {
    // However the dialog ends, its hook goes with its window.
    if (msg == plat::WM_DESTROY) StopWaiting();
    if (msg != plat::WM_TIMER) return false;
    plat::SendDlgItemMessage(GetHwnd(), kProgressId, plat::PBM_SETPOS, plat::WParam(--ticksLeft), 0);
    if (ticksLeft == 0) plat::SendMessage(GetHwnd(), plat::WM_CLOSE);
    result = 0;
    return true;
}

plat::LResult CWaitKeyDialog::WaitKeyHookProc(int32_t code, plat::WParam wParam, plat::Msg* msg) {
    if (code < 0 || !g_current || !msg) return plat::CallNextMessageFilterHook(g_hook, code, wParam, msg);
    // A key with only Alt held comes as a system key and is not taken.
    if (msg->message != plat::WM_KEYDOWN) return 0;
    const auto key = uint32_t(msg->wParam);
    if (key == plat::VK_SHIFT || key == plat::VK_CONTROL || key == plat::VK_MENU) return 0;
    CWaitKeyDialog& dialog = *g_current;
    dialog.capturedKey = int32_t(key);
    dialog.shiftDown = plat::GetKeyState(plat::VK_SHIFT) < 0;
    dialog.ctrlDown = plat::GetKeyState(plat::VK_CONTROL) < 0;
    dialog.altDown = IsAltKeyDown();
    plat::SendMessage(dialog.GetHwnd(), plat::WM_CLOSE);
    return 1;
}

void CWaitKeyDialog::StopWaiting() {
    if (IsWindow()) plat::KillTimer(GetHwnd(), kTimerId);
    if (g_current != this) return;
    if (g_hook) plat::UnhookMessageFilterHook(g_hook);
    g_hook = {};
    g_current = nullptr;
}

void CWaitKeyDialog::OnCloseCmd(int32_t id) {
    // The countdown and the hook end before the macro runs: a macro that shows a window of its
    // own must neither have its keys taken for a second macro nor see this dialog close again.
    if (!m_closing) {
        m_closing = true;
        StopWaiting();
        if (capturedKey != -1 && capturedKey != int32_t(plat::VK_ESCAPE) && findKeyBinding) {
            const std::u16string command =
                findKeyBinding(altDown, ctrlDown, shiftDown, uint32_t(capturedKey));
            if (!command.empty() && runCommand) runCommand(command);
        }
    }
    EndWith(id);
}

}  // namespace vuna
