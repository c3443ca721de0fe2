#pragma once

#include <functional>
#include <string_view>

namespace vuna {

// Who shows a topic of the program's help for the dialogs here: set by the program, which knows
// where its help lives. Without one the dialogs' Help buttons are disabled.
using DialogHelpHandler = std::function<void(std::u16string_view topic)>;
void SetDialogHelpHandler(DialogHelpHandler handler);
bool HasDialogHelp();
// False without a handler.
bool ShowDialogHelp(std::u16string_view topic);

}  // namespace vuna
