/*
 * Makes the view messages' getters and a table of their names from one list, ViewMessages.def, by
 * including it under two different meanings of VIEW_MESSAGE.
 */
#include "views/ViewMessages.h"

#include "platform/windows/MessageQueue.h"

namespace vuna {

// The static local registers the name at the getter's first call; later calls return the stored
// id.
#define VIEW_MESSAGE(getter, name)                                       \
    plat::MsgId getter() {                                               \
        static const plat::MsgId id = plat::RegisterWindowMessage(name); \
        return id;                                                       \
    }
#include "ViewMessages.def"
#undef VIEW_MESSAGE

std::vector<ViewMessageEntry> ViewMessageNames() {
    return {
#define VIEW_MESSAGE(getter, name) {name, getter()},
#include "ViewMessages.def"
#undef VIEW_MESSAGE
    };
}

std::u16string_view NameOfViewMessage(plat::MsgId id) {
    for (const auto& entry : ViewMessageNames()) {
        if (entry.id == id) {
            return entry.name;
        }
    }
    return {};
}

}  // namespace vuna
