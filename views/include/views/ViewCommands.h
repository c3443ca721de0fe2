#pragma once

#include <cstdint>
#include <span>

namespace vuna {

class CLargeFileView;

// One command of the log view as menus list it.
struct ViewCommand {
    int32_t id;
    const char16_t* menuText;
    void (CLargeFileView::*run)();
};

// The table in menu order.
std::span<const ViewCommand> ViewCommands();
// Runs the command of that id on the view; false for an id the table does not hold.
bool RunViewCommand(CLargeFileView& view, int32_t id);

}  // namespace vuna
