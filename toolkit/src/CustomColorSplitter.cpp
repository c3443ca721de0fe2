#include "toolkit/CustomColorSplitter.h"

#include "platform/core/MulDiv.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna {

plat::HBrush SplitterBarBrush() {
    // The dialog splitters and the tab strips share this colour, so every bar looks alike.
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::tabStripBack].GetBrush();
}

int32_t SplitterBarWidth() {
    return plat::MulDiv(4, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
}

bool IsPaneNotification(plat::MsgId msg) {
    switch (msg) {
        case plat::WM_COMMAND:
        case plat::WM_NOTIFY:
        case plat::WM_PARENTNOTIFY:
        case plat::WM_DRAWITEM:
        case plat::WM_MEASUREITEM:
        case plat::WM_COMPAREITEM:
        case plat::WM_DELETEITEM:
        case plat::WM_VKEYTOITEM:
        case plat::WM_CHARTOITEM:
        case plat::WM_HSCROLL:
        case plat::WM_VSCROLL:
            return true;
        default:
            return msg >= plat::WM_CTLCOLORMSGBOX && msg <= plat::WM_CTLCOLORSTATIC;
    }
}

}  // namespace vuna
