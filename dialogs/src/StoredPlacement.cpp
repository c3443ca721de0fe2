/*
 * Puts a dialog back at its stored rectangle, shrunk and shifted to lie inside the main window, or
 * centres it there at its present size when the stored one has no area.
 */
#include "dialogs/StoredPlacement.h"

#include <algorithm>

#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

void RestoreStoredPlacement(plat::Hwnd dialog, std::u16string_view name, plat::Hwnd mainWindow) {
    const plat::Rect own = plat::GetWindowRect(dialog);
    const plat::Rect rect = AppearanceManager::GetInstance().GetStoredWindowRect(name, mainWindow, own);
    const plat::Rect m = mainWindow ? plat::GetWindowRect(mainWindow) : own;
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        plat::SetWindowPos(dialog, {}, m.left + (m.Width() - own.Width()) / 2,
                           m.top + (m.Height() - own.Height()) / 2, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        return;
    }
    const int32_t width = std::min(rect.Width(), m.Width());
    const int32_t height = std::min(rect.Height(), m.Height());
    // The left edge is first raised to the main window's, then the right edge is capped: with a
    // main window from 0 to 1000, a stored left of 900 and a width of 300 give min(1000, 1200) -
    // 300 = 700.
    const int32_t x = std::min(m.right, std::max(rect.left, m.left) + width) - width;
    const int32_t y = std::min(m.bottom, std::max(rect.top, m.top) + height) - height;
    plat::MoveWindow(dialog, x, y, width, height, true);
}

}  // namespace vuna
