#include "views/ViewCommands.h"

#include "views/CLargeFileView.h"

namespace vuna {

namespace {

constexpr ViewCommand kCommands[] = {
#define VIEW_COMMAND(id, text, operation) {id, text, &CLargeFileView::operation},
#include "ViewCommands.def"
#undef VIEW_COMMAND
};

}  // namespace

std::span<const ViewCommand> ViewCommands() { return kCommands; }

bool RunViewCommand(CLargeFileView& view, int32_t id) {
    for (const ViewCommand& command : kCommands) {
        if (command.id == id) {
            (view.*command.run)();
            return true;
        }
    }
    return false;
}

}  // namespace vuna
