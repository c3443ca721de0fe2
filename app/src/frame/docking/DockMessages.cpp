/*
 * Gives the dock's window messages their ids: a getter registers its name on the first call and
 * returns the stored id afterwards.
 */
#include "app/frame/docking/DockMessages.h"

#include "platform/windows/MessageQueue.h"

namespace vuna {

// Registered ids start at 0xC000, the bound SimpleTabControl tests before comparing them. Two
// getters with the same name would share an id.
#define DOCK_MESSAGE(getter, name)                                       \
    plat::MsgId getter() {                                               \
        static const plat::MsgId id = plat::RegisterWindowMessage(name); \
        return id;                                                       \
    }

DOCK_MESSAGE(TabCloseItemMessageId, u"SimpleTabControl::CloseItemMessage")
DOCK_MESSAGE(TabDblClkMessageId, u"SimpleTabControl::DblClkMessage")
DOCK_MESSAGE(TabTooltipMessageId, u"SimpleTabControl::TooltipMessage")
DOCK_MESSAGE(UpdateChildFocusMessageId, u"MainFrame::UpdateChildFocus")
DOCK_MESSAGE(DockUpdateOrderMessageId, u"CDockSplitterImpl::UpdateOrder")
DOCK_MESSAGE(DockDragSizeMessageId, u"CDockSplitterImpl::DragSizeMessage")
DOCK_MESSAGE(DockCorrectChildFrameSizeMessageId, u"CDockSplitterImpl::CorrectChildFrameSize")

#undef DOCK_MESSAGE

}  // namespace vuna
