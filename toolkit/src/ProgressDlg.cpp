#include "toolkit/ProgressDlg.h"

#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/StringTable.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"

namespace vuna {
namespace {

constexpr char16_t kPleaseWait[] = u"Please wait...";

std::u16string CaptionFromResource(uint32_t id) {
    return id <= 0xFFFF ? plat::LoadString(id) : std::u16string();
}

}  // namespace

plat::DialogTemplate CProgressDlg::MakeTemplate() {
    plat::DialogTemplate t;
    t.style = plat::WS_POPUP | plat::WS_CAPTION;
    t.rect = plat::Rect::FromSize(0, 0, 260, 80);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    t.items = {
        {u"Edit",
         u"",
         kStatusId,
         plat::ES_MULTILINE | plat::ES_READONLY,
         0,
         plat::Rect::FromSize(7, 7, 246, 25),
         {}},
        {u"msctls_progress32", u"", kProgressId, 0, 0, plat::Rect::FromSize(7, 36, 246, 14), {}},
        {u"Button",
         u"Cancel",
         plat::IDCANCEL,
         plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP,
         0,
         plat::Rect::FromSize(203, 59, 50, 12),
         {}},
    };
    return t;
}

CProgressDlg::CProgressDlg(std::u16string captionText, int32_t min, int32_t max, int32_t delay)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      caption(std::move(captionText)),
      rangeMin(min),
      rangeMax(max),
      lastPosTick(plat::GetTickCount()),
      lastTextTick(lastPosTick),
      showDelay(delay) {}

CProgressDlg::CProgressDlg(uint32_t captionId, int32_t min, int32_t max, int32_t delay)
    : CProgressDlg(CaptionFromResource(captionId), min, max, delay) {}

CProgressDlg::~CProgressDlg() {
    EnableParent();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

void CProgressDlg::EnableParent() {
    if (disabledParent) {
        plat::EnableWindow(disabledParent, true);
        disabledParent = {};
    }
}

void CProgressDlg::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    cancelled = false;
    plat::SetWindowText(hwnd, caption);
    if (showDelay > 0) {
        plat::SetTimer(hwnd, kShowTimer, uint32_t(showDelay));
        plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    }
    const plat::Hwnd parent = plat::GetParent(hwnd);
    if (parent) {
        const plat::Rect around = plat::GetWindowRect(parent);
        const plat::Rect own = plat::GetWindowRect(hwnd);
        plat::SetWindowPos(hwnd, {}, around.left + (around.Width() - own.Width()) / 2,
                           around.top + (around.Height() - own.Height()) / 2, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        if (plat::IsWindowEnabled(parent)) {
            plat::EnableWindow(parent, false);
            disabledParent = parent;
        }
    }
    progressBar = plat::GetDlgItem(hwnd, kProgressId);
    // The 32-bit form: PBM_SETRANGE packs 16-bit words and would cut a maximum above 65535.
    plat::SendMessage(progressBar, plat::PBM_SETRANGE32, plat::WParam(uint32_t(rangeMin)),
                      plat::LParam(rangeMax));
    if (rangeMax < 0) {
        plat::SetWindowLong(progressBar, plat::GWL_STYLE,
                            plat::GetWindowLong(progressBar, plat::GWL_STYLE) | intptr_t(plat::PBS_MARQUEE));
        plat::SendMessage(progressBar, plat::PBM_SETMARQUEE, 1, 0);
    }
    if (showDelay <= 0) plat::ShowWindow(hwnd, plat::SW_SHOW);
}

void CProgressDlg::OnCancel() {
    cancelled = true;
    const plat::Hwnd button = plat::GetDlgItem(GetHwnd(), plat::IDCANCEL);
    plat::EnableWindow(button, false);
    plat::SetWindowText(button, kPleaseWait);
}

void CProgressDlg::SetProgress(int32_t position, const char16_t* text) {
    const uint32_t now = plat::GetTickCount();
    // Unsigned differences, so that the wrap of the 32-bit tick count does not stop updates.
    if (position == lastPos && now - lastPosTick <= 1000) return;
    lastPos = position;
    plat::SendMessage(progressBar, plat::PBM_SETPOS, plat::WParam(uint32_t(position)));
    if (text) {
        if (now - lastTextTick > 500) {
            if (statusText != text) {
                statusText = text;
                plat::SetDlgItemText(GetHwnd(), kStatusId, statusText);
            }
            lastTextTick = now;
        }
    }
    lastPosTick = now;
    plat::UpdateWindow(GetHwnd());
}

bool CProgressDlg::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (ProcessCtlColor(msg, wParam, lParam, result, mapId)) return true;
    plat::MessageMap map(*this, msg, wParam, lParam, result, mapId);
    return map.On(plat::WM_INITDIALOG, [&] {
        OnInitDialog();
        return 1;
    }) || map.On(plat::WM_TIMER, [&] {
        if (wParam != kShowTimer) {
            SetMsgHandled(false);
            return 0;
        }
        if (stayHidden == 0) {
            plat::KillTimer(hwnd, kShowTimer);
            plat::ShowWindow(hwnd, plat::SW_SHOW);
        }
        return 0;
    }) || map.OnCommandId(uint16_t(plat::IDCANCEL), [&] {
        OnCancel();
        return 0;
    }) || map.On(plat::WM_CLOSE, [&] {
        // The owner destroys the dialog itself.
        EnableParent();
        return 0;
    }) || map.On(plat::WM_DESTROY, [&] {
        // An owner that destroys without closing first still gets its window back.
        EnableParent();
        SetMsgHandled(false);
        return 0;
    }) || Dialog::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
