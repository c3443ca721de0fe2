#pragma once

#include <string_view>
#include <vector>

#include "platform/core/MessageParams.h"

namespace vuna {

// One getter per registered message of the log view (the table in ViewMessages.def). Each
// registers its name on first use, guarded as a thread-safe static, so any thread may ask.
#define VIEW_MESSAGE(getter, name) plat::MsgId getter();
#include "../../src/ViewMessages.def"
#undef VIEW_MESSAGE

// Every name of the table with its id, in table order: for hosts that log what they receive.
struct ViewMessageEntry {
    std::u16string_view name;
    plat::MsgId id = 0;
};
std::vector<ViewMessageEntry> ViewMessageNames();
// The table's name of an id; empty for an id that is not in the table.
std::u16string_view NameOfViewMessage(plat::MsgId id);

}  // namespace vuna
