#include "toolkit/ListButtonBar.h"

#include <memory>

#include "platform/windows/ClassRegistry.h"
#include "platform/windows/Window.h"
#include "toolkit/CommonList.h"

namespace vuna {

plat::MsgId ListSelectionChangedMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"List::SelectionChanged");
    return id;
}

bool ListButtonBar::RegisterClass() {
    static const bool registered =
        plat::ClassRegistry::Register(kClassName, [] { return std::make_unique<ListButtonBar>(); });
    return registered;
}

}  // namespace vuna
