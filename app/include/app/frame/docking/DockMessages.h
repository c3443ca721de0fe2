#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Rect.h"
#include "views/ViewMessages.h"

namespace vuna {

// The registered messages that travel between tab strips, dock frames, dock splitters and the
// main frame. Each name is registered once per process on first use; the names are the contract
// with the log view and the main frame. The log view's table (ViewMessages.h) already has the
// ones it sends: TabSetTextMessageId, TabSetImageMessageId, TabGetImageCountMessageId and
// TabContextMenuMessageId ("SimpleTabControl::ContextMenuMessage", lParam a TabPointRecord*).
plat::MsgId TabCloseItemMessageId();      // "SimpleTabControl::CloseItemMessage", lParam the tab's window
plat::MsgId TabDblClkMessageId();         // "SimpleTabControl::DblClkMessage", lParam a TabPointRecord*
plat::MsgId TabTooltipMessageId();        // "SimpleTabControl::TooltipMessage", wParam a std::u16string*
plat::MsgId UpdateChildFocusMessageId();  // "MainFrame::UpdateChildFocus", lParam the focused window
plat::MsgId DockUpdateOrderMessageId();   // "CDockSplitterImpl::UpdateOrder"
plat::MsgId DockDragSizeMessageId();      // "CDockSplitterImpl::DragSizeMessage", wParam an edge code
plat::MsgId DockCorrectChildFrameSizeMessageId();  // "CDockSplitterImpl::CorrectChildFrameSize"

// Edge codes of the two dock size messages.
enum DockEdge : int32_t { eDockEdgeLeft = 0, eDockEdgeTop = 1, eDockEdgeRight = 2, eDockEdgeBottom = 3 };

// Directions of a split or a drop.
enum DockDirection : int32_t {
    eDockNone = 0,
    eDockLeft = 1,
    eDockRight = 2,
    eDockTop = 4,
    eDockBottom = 8,
    eDockIntoStrip = 16,
};

// lParam of the double-click and context-menu messages.
struct TabPointRecord {
    plat::Point screenPoint;
    plat::Hwnd window;
};

class SimpleTabControl;

// WM_NOTIFY code with which a strip asks its leaf to start dragging a tab.
constexpr int32_t kTabDragNotifyCode = -571;

struct TabDragNotify {
    plat::NotifyHeader header;
    int32_t pressedIndex = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t reserved = 0;
    SimpleTabControl* strip = nullptr;
};

}  // namespace vuna
