/*
 * Shows an update message with an OK button, owned by the main window if there is a view host, and
 * nothing while message boxes are disabled.
 */
#include "app/update/UpdateMessage.h"

#include "app/MacroRuntime.h"
#include "platform/controls/MessageBox.h"
#include "views/ViewHost.h"

namespace vuna {

void ShowUpdateMessage(const std::u16string& text, const std::u16string& caption, uint32_t icon) {
    if (MacroRuntime::MessageBoxesDisabled().load()) return;
    ViewHost* host = GetViewHost();
    plat::MessageBox(host ? host->MainWindow() : plat::Hwnd(), text, caption, plat::MB_OK | icon);
}

}  // namespace vuna
