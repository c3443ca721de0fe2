#include "dialogs/CToolDialog.h"

#include "config/AppConfigRoot.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/TitleTip.h"

namespace vuna {

plat::DialogTemplate CToolDialog::BaseTemplate(std::u16string title, uint32_t extraStyle, int32_t width,
                                               int32_t height) {
    plat::DialogTemplate t = plat::DialogTemplate::Popup(std::move(title), extraStyle, width, height);
    t.fontFace = u"Segoe UI";
    return t;
}

CIRecentSettings CToolDialog::RecentSettings() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getRecentSettings() : CIRecentSettings();
}

CToolDialog::CToolDialog(plat::DialogTemplate dialogTemplate, std::u16string placementName)
    : CCtlColored<plat::Dialog>(std::move(dialogTemplate)), m_placementName(std::move(placementName)) {}

CToolDialog::~CToolDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

plat::Hwnd CToolDialog::PlacementMain() const { return mainWindow ? mainWindow : plat::GetParent(GetHwnd()); }

std::u16string CToolDialog::ItemText(int32_t id) const { return plat::GetDlgItemText(GetHwnd(), id); }

void CToolDialog::SetItemText(int32_t id, const std::u16string& text) const {
    plat::SetDlgItemText(GetHwnd(), id, text);
}

void CToolDialog::CenterOnOwner() {
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Hwnd owner = plat::GetParent(hwnd);
    if (!plat::IsWindow(owner)) return;
    const plat::Rect frame = plat::GetWindowRect(owner);
    const plat::Rect current = plat::GetWindowRect(hwnd);
    plat::SetWindowPos(hwnd, {}, frame.left + (frame.Width() - current.Width()) / 2,
                       frame.top + (frame.Height() - current.Height()) / 2, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

void CToolDialog::EndWith(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    if (const plat::Hwnd main = PlacementMain(); main && !m_placementName.empty())
        StoreDialogPlacement(hwnd, m_placementName, main);
    plat::EndDialog(hwnd, id);
}

bool CToolDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                       plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_SMALL,
                          plat::LParam(SmallProgramIcon().ToLResult()));
        if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
            plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
        ClearRules();
        OnInit();
        // The placement before the layout's minimum size: it may cut the dialog into the main window.
        if (m_placementName.empty()) {
            CenterOnOwner();
        } else if (const plat::Hwnd main = PlacementMain()) {
            RestoreDialogPlacement(hwnd, m_placementName, main);
        }
        InitializeLayout();
        ApplyLayout();
        result = 1;
        return true;
    }
    if (OnMessage(msg, wParam, lParam, result)) return true;
    if (msg == plat::WM_COMMAND) {
        const auto id = int32_t(plat::LoWord(wParam));
        const auto code = uint16_t(plat::HiWord(wParam));
        if (id == plat::IDOK || id == plat::IDCANCEL) {
            OnCloseCmd(id);
            result = 0;
            return true;
        }
        if (OnCommand(id, code)) {
            result = 0;
            return true;
        }
    }
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
