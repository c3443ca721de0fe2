#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"
#include "toolkit/SuggestControl.h"

namespace vuna {

struct ToolbarItem;

// What a UserToolbar reports with "UserToolbar::ToolbarClick" (by pointer in lParam). The
// receiver of a click may fill in action, entries, choice and text to have the tool bar open a
// popup list or an input field at the item.
struct ToolbarClickInfo {
    enum Reason : int32_t {
        kEmptyClick = 1,
        kEmptyDoubleClick = 2,
        kItemClick = 3,
        kItemDoubleClick = 4,
        kPopupChoice = 6,
        kInputEnter = 7,
    };
    enum Action : int32_t { kNoAction = 0, kPopupList = 1, kInputField = 2 };

    // Null for empty space; valid only during the send.
    ToolbarItem* item = nullptr;
    // On the arrow part of an icon-with-arrow or an input field.
    bool onArrow = false;
    bool doubleClick = false;
    int32_t index = -1;
    int32_t reason = 0;
    // Client and screen coordinates of the mouse.
    plat::Point point;
    plat::Point screenPoint;
    // Screen point where a menu for the item belongs: its left, the tool bar's bottom.
    plat::Point popupPoint;
    plat::Rect windowRect;
    plat::Hwnd window;
    // The chosen entry or the input field's text; on a click the input field's first text.
    std::u16string text;
    // The chosen entry; on a click the entry of the popup list to mark.
    int32_t choice = -1;
    int32_t action = kNoAction;
    // The receiver's entries for the popup list.
    std::vector<SuggestItem> entries;
};

}  // namespace vuna
