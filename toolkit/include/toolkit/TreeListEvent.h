#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace vuna {

// What happened in a tree-list window. The numbers are a contract with the list classes, which
// switch on them; 14 is kept free.
enum class TreeListEventKind : int32_t {
    None = 0,
    LeftDown = 1,
    DragStart = 2,
    MouseReleased = 3,
    CaptureLost = 4,
    CaptureToSelf = 5,
    LeftUp = 6,
    RightDown = 7,
    RightUp = 8,
    ExpanderClick = 9,
    KeyLeft = 10,
    KeyRight = 11,
    MouseHover = 12,
    DoubleClick = 13,
    Reserved = 14,
    EditEnded = 15,
    EditCancelled = 16,
    EditChanged = 17,
    TopLineChanged = 18,
    KeyDown = 19,
    HeaderClick = 20,
    QueryCustomColors = 21,
    ColorChosen = 22,
    HoverTimeout = 23,
    EditRequest = 24,
    ContextMenu = 25,
    FocusChanged = 26,
    Resized = 27,
    TypeAhead = 28,
    FocusLost = 29,
    Closing = 30,
    Created = 31,
    ImageClick = 32,
};

// The kinds after which the control takes the event's line as its current line: the presses,
// releases, double clicks and in-place edits.
bool TracksCurrentLine(TreeListEventKind kind);

// What the control knows of a client point.
struct TreeListHitInfo {
    plat::Point clientPoint;
    plat::Point screenPoint;
    int64_t line = -1;
    int32_t column = -1;
    int32_t columnId = -1;
    // Image slot under the point, counted from the cell's right and from its left edge.
    int32_t iconFromRight = -1;
    int32_t iconFromLeft = -1;
    int32_t pane = -1;
    plat::Hwnd window;
};

// The record of every notification to a list class. Each constructor samples Shift, Ctrl and Alt
// from the key state of the message being handled.
struct TreeListEvent {
    TreeListEvent();
    explicit TreeListEvent(TreeListEventKind kind);

    TreeListEventKind kind = TreeListEventKind::None;
    plat::Point clientPoint;
    plat::Point screenPoint;
    // The virtual key of KeyDown.
    int32_t value = 0;
    // The control's window of KeyLeft and KeyRight.
    void* data = nullptr;
    int64_t line = -1;
    int32_t column = -1;
    int32_t columnId = -1;
    int32_t pane = 0;
    int32_t iconFromRight = -1;
    int32_t iconFromLeft = -1;
    // Borrowed from the producer for the time the event is handled; a list class that keeps it
    // copies it.
    const char16_t* text = nullptr;
    // The chosen colour when a colour cell edit ends.
    int32_t detail = 0;
    // Item events only; the date picker's 16 bytes of date travel here too.
    plat::Rect itemRect;
    std::array<uint8_t, 64> extra{};
    int32_t listIndex = 0;
    int64_t otherLine = -1;
    int32_t otherColumn = -1;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // TopLineChanged while a scroll-repeat timer, a thumb drag or a wheel step runs.
    bool tracking = false;
    bool tracking2 = false;
    // An in-place editor ended with Tab, or with Shift+Tab.
    bool tabForward = false;
    bool tabBackward = false;
};

// Alt in force: VK_MENU down, or right Alt together with left Ctrl (what AltGr gives).
bool IsAltKeyDown();

// The makers fill the caller's record as the default constructor does and then set their own
// fields. Only the item event writes itemRect; the others leave it as the record holds it.
TreeListEvent& MakeTreeListEvent(TreeListEvent& event, TreeListEventKind kind, void* data);
TreeListEvent& MakeTreeListValueEvent(TreeListEvent& event, TreeListEventKind kind, int32_t value);
TreeListEvent& MakeTreeListContextEvent(TreeListEvent& event, TreeListEventKind kind,
                                        const TreeListHitInfo& hit);
// itemRect takes the 16 bytes at item; text is an empty text, not null.
TreeListEvent& MakeTreeListItemEvent(TreeListEvent& event, TreeListEventKind kind, const plat::Rect& item,
                                     int32_t pane, int64_t line, int32_t column, int32_t columnId);
TreeListEvent& MakeTreeListTextEvent(TreeListEvent& event, TreeListEventKind kind, const char16_t* text,
                                     int32_t pane, int64_t line, int32_t column, int32_t columnId);
TreeListEvent& MakeTreeListDetailEvent(TreeListEvent& event, TreeListEventKind kind, int32_t detail,
                                       int32_t pane, int64_t line, int32_t column, int32_t columnId);

}  // namespace vuna
