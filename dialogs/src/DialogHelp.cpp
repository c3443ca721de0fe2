/*
 * Keeps one help handler for the whole program; ShowDialogHelp passes it the topic, or returns
 * false while none is set.
 */
#include "dialogs/DialogHelp.h"

namespace vuna {
namespace {

DialogHelpHandler& Slot() {
    static DialogHelpHandler handler;
    return handler;
}

}  // namespace

void SetDialogHelpHandler(DialogHelpHandler handler) { Slot() = std::move(handler); }

bool HasDialogHelp() { return static_cast<bool>(Slot()); }

bool ShowDialogHelp(std::u16string_view topic) {
    if (!Slot()) return false;
    Slot()(topic);
    return true;
}

}  // namespace vuna
