#include "toolkit/TreeListEvent.h"

#include "platform/windows/Input.h"
#include "platform/core/Keys.h"

namespace vuna {

namespace {

bool Down(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

void SampleModifiers(TreeListEvent& event) {
    event.shift = Down(plat::VK_SHIFT);
    event.ctrl = Down(plat::VK_CONTROL);
    event.alt = IsAltKeyDown();
}

// Everything as a new record has it but the item rectangle, which only item events write.
void Reset(TreeListEvent& event, TreeListEventKind kind) {
    const plat::Rect item = event.itemRect;
    event = TreeListEvent(kind);
    event.itemRect = item;
}

}  // namespace

bool TracksCurrentLine(TreeListEventKind kind) {
    switch (kind) {
        case TreeListEventKind::LeftDown:
        case TreeListEventKind::LeftUp:
        case TreeListEventKind::RightDown:
        case TreeListEventKind::RightUp:
        case TreeListEventKind::DoubleClick:
        case TreeListEventKind::Reserved:
        case TreeListEventKind::EditEnded:
        case TreeListEventKind::EditCancelled:
        case TreeListEventKind::EditChanged:
            return true;
        default:
            return false;
    }
}

TreeListEvent::TreeListEvent() { SampleModifiers(*this); }

TreeListEvent::TreeListEvent(TreeListEventKind k) : kind(k) { SampleModifiers(*this); }

bool IsAltKeyDown() {
    if (Down(plat::VK_MENU)) {
        return true;
    }
    return Down(plat::VK_RMENU) && Down(plat::VK_LCONTROL);
}

TreeListEvent& MakeTreeListEvent(TreeListEvent& event, TreeListEventKind kind, void* data) {
    Reset(event, kind);
    event.data = data;
    return event;
}

TreeListEvent& MakeTreeListValueEvent(TreeListEvent& event, TreeListEventKind kind, int32_t value) {
    Reset(event, kind);
    event.value = value;
    return event;
}

TreeListEvent& MakeTreeListContextEvent(TreeListEvent& event, TreeListEventKind kind,
                                        const TreeListHitInfo& hit) {
    Reset(event, kind);
    event.clientPoint = hit.clientPoint;
    event.screenPoint = hit.screenPoint;
    event.line = hit.line;
    event.column = hit.column;
    event.columnId = hit.columnId;
    event.pane = hit.pane;
    event.iconFromRight = hit.iconFromRight;
    event.iconFromLeft = hit.iconFromLeft;
    return event;
}

TreeListEvent& MakeTreeListItemEvent(TreeListEvent& event, TreeListEventKind kind, const plat::Rect& item,
                                     int32_t pane, int64_t line, int32_t column, int32_t columnId) {
    event = TreeListEvent(kind);
    event.itemRect = item;
    event.text = u"";
    event.pane = pane;
    event.line = line;
    event.column = column;
    event.columnId = columnId;
    return event;
}

TreeListEvent& MakeTreeListTextEvent(TreeListEvent& event, TreeListEventKind kind, const char16_t* text,
                                     int32_t pane, int64_t line, int32_t column, int32_t columnId) {
    Reset(event, kind);
    event.text = text;
    event.pane = pane;
    event.line = line;
    event.column = column;
    event.columnId = columnId;
    return event;
}

TreeListEvent& MakeTreeListDetailEvent(TreeListEvent& event, TreeListEventKind kind, int32_t detail,
                                       int32_t pane, int64_t line, int32_t column, int32_t columnId) {
    Reset(event, kind);
    event.detail = detail;
    event.pane = pane;
    event.line = line;
    event.column = column;
    event.columnId = columnId;
    return event;
}

}  // namespace vuna
