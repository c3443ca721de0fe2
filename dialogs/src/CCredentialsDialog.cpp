#include "dialogs/CCredentialsDialog.h"

#include <algorithm>

#include "dialogs/StoredPlacement.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {
namespace {

constexpr int32_t kLabelAddress = 1179;
constexpr int32_t kLabelUser = 1098;
constexpr int32_t kLabelPassword = 1099;

}  // namespace

void WipeText(std::u16string& text) {
    // Through a volatile pointer, so that the stores are not dropped as dead.
    volatile char16_t* data = text.data();
    for (size_t i = 0; i < text.size(); ++i) data[i] = u'\0';
    text.clear();
}

plat::DialogTemplate CCredentialsDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Username password required";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    t.rect = plat::Rect::FromSize(0, 0, 331, 80);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    t.items = {
        {u"Static", u"&Address:", kLabelAddress, 0, 0, plat::Rect::FromSize(7, 9, 50, 8), {}},
        {u"Edit",
         u"",
         kAddressId,
         plat::WS_TABSTOP | plat::ES_READONLY | plat::ES_AUTOHSCROLL,
         0,
         plat::Rect::FromSize(60, 7, 264, 12),
         {}},
        {u"Static", u"Username:", kLabelUser, 0, 0, plat::Rect::FromSize(7, 25, 50, 8), {}},
        {u"Edit",
         u"",
         kUserId,
         plat::WS_TABSTOP | plat::ES_AUTOHSCROLL,
         0,
         plat::Rect::FromSize(60, 23, 120, 12),
         {}},
        {u"Static", u"Password:", kLabelPassword, 0, 0, plat::Rect::FromSize(7, 41, 50, 8), {}},
        {u"Edit",
         u"",
         kPasswordId,
         plat::WS_TABSTOP | plat::ES_PASSWORD | plat::ES_AUTOHSCROLL,
         0,
         plat::Rect::FromSize(60, 39, 264, 12),
         {}},
        {u"Button",
         u"Store credentials",
         kStoreId,
         plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX,
         0,
         plat::Rect::FromSize(60, 55, 100, 10),
         {}},
        {u"Button",
         u"Help",
         kHelpId,
         plat::WS_TABSTOP | plat::WS_DISABLED,
         0,
         plat::Rect::FromSize(7, 61, 50, 12),
         {}},
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         plat::Rect::FromSize(218, 61, 50, 12),
         {}},
        {u"Button",
         u"Cancel",
         plat::IDCANCEL,
         plat::WS_TABSTOP,
         0,
         plat::Rect::FromSize(274, 61, 50, 12),
         {}},
    };
    return t;
}

CCredentialsDialog::CCredentialsDialog() : CCtlColored<plat::Dialog>(MakeTemplate()) {}

CCredentialsDialog::~CCredentialsDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
    WipeText(userName);
    WipeText(password);
}

bool CCredentialsDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                              plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            result = 1;
            return true;
        case plat::WM_COMMAND: {
            const int32_t id = int32_t(wParam & 0xFFFF);
            if (id == plat::IDOK || id == plat::IDCANCEL) {
                OnCloseCmd(id);
                result = 0;
                return true;
            }
            break;
        }
        case plat::WM_SIZE:
            Layout();
            break;
        default:
            break;
    }
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

void CCredentialsDialog::OnInitDialog() {
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(GetHwnd(), plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    plat::SetDlgItemText(GetHwnd(), kAddressId, address);
    // The box starts unchecked whatever the member says.
    plat::CheckDlgButton(GetHwnd(), kStoreId, 0);
    Layout();
    RestoreStoredPlacement(GetHwnd(), kPlacementName, mainWindow);
}

void CCredentialsDialog::Layout() {
    if (!IsWindow()) return;
    // The address and the password reach to 8 pixels left of the client's right edge.
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const int32_t right = client.right - ResizableDialog::ScaleVertical(8);
    for (const int32_t id : {kAddressId, kPasswordId}) {
        const plat::Hwnd control = plat::GetDlgItem(GetHwnd(), id);
        plat::Rect r = plat::GetWindowRect(control);
        plat::Point topLeft = plat::ScreenToClient(GetHwnd(), {r.left, r.top});
        plat::MoveWindow(control, topLeft.x, topLeft.y, std::max(right - topLeft.x, 0), r.Height(), true);
    }
}

void CCredentialsDialog::OnCloseCmd(int32_t id) {
    if (id == plat::IDOK) {
        userName = plat::GetDlgItemText(GetHwnd(), kUserId);
        password = plat::GetDlgItemText(GetHwnd(), kPasswordId);
        storeCredentials = plat::IsDlgButtonChecked(GetHwnd(), kStoreId) != 0;
    }
    // The field goes empty before the window does.
    plat::SetDlgItemText(GetHwnd(), kPasswordId, u"");
    plat::EndDialog(GetHwnd(), id);
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, GetHwnd(), mainWindow);
}

}  // namespace vuna
