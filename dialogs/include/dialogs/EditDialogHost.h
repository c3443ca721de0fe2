#pragma once

#include <string>
#include <string_view>

#include "platform/core/Hwnd.h"

namespace vuna {

// What the filter, highlight and alias dialogs need of the program around them: the shared busy
// flag of the editing dialogs, the change notice to the open views, the help and the window their
// placement is kept relative to. The main frame is the one host.
class EditDialogHost {
public:
    virtual ~EditDialogHost() = default;
    // Set while an editing dialog (or a download of the shared configuration) works on the
    // gallery; null for none.
    virtual bool* EditDialogBusyFlag() = 0;
    // "Vuna::ChangeHighlights" with the filter's UID to every open view.
    virtual void BroadcastChangeHighlights(const std::u16string& uid) = 0;
    virtual void ShowHelpTopic(std::u16string_view topic) = 0;
    virtual plat::Hwnd MainWindow() = 0;
};

}  // namespace vuna
