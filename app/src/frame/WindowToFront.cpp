/*
 * Shows a window, raises it and gives it the focus; a null or dead handle gives false and changes
 * nothing.
 */
#include "app/frame/WindowToFront.h"

#include "platform/core/Styles.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/WindowPlacement.h"

namespace vuna {

bool BringWindowToFront(plat::Hwnd window) {
    if (!window || !plat::IsWindow(window)) return false;
    // A minimised window is restored first, as SW_SHOW alone would leave it minimised.
    if (plat::IsIconic(window)) plat::ShowWindow(window, plat::SW_SHOWNORMAL);
    plat::ShowWindow(window, plat::SW_SHOW);
    plat::BringWindowToTop(window);
    plat::SetForegroundWindow(window);
    plat::SetFocus(window);
    return true;
}

}  // namespace vuna
