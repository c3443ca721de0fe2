#include "toolkit/DialogPlacement.h"

#include <algorithm>

#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

void RestoreDialogPlacement(plat::Hwnd dialog, std::u16string_view name, plat::Hwnd mainFrame) {
    if (!plat::IsWindow(dialog)) return;
    const plat::Rect current = plat::GetWindowRect(dialog);
    plat::Rect place = AppearanceManager::GetInstance().GetStoredWindowRect(name, mainFrame, current);
    const bool hasFrame = plat::IsWindow(mainFrame);
    const plat::Rect frame = hasFrame ? plat::GetWindowRect(mainFrame) : plat::Rect{};
    if (place.Width() < 1 || place.Height() < 1) {
        if (!hasFrame) return;
        plat::SetWindowPos(dialog, {}, frame.left + (frame.Width() - current.Width()) / 2,
                           frame.top + (frame.Height() - current.Height()) / 2, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        return;
    }
    if (hasFrame) {
        const int32_t width = std::min(place.Width(), frame.Width());
        const int32_t height = std::min(place.Height(), frame.Height());
        int32_t left = std::min(place.left, frame.right - width);
        int32_t top = std::min(place.top, frame.bottom - height);
        left = std::max(left, frame.left);
        top = std::max(top, frame.top);
        place = plat::Rect::FromSize(left, top, width, height);
    }
    plat::SetWindowPos(dialog, {}, place.left, place.top, place.Width(), place.Height(),
                       plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

void StoreDialogPlacement(plat::Hwnd dialog, std::u16string_view name, plat::Hwnd mainFrame) {
    if (plat::IsWindow(dialog)) AppearanceManager::GetInstance().StoreWindowRect(name, dialog, mainFrame);
}

}  // namespace vuna
