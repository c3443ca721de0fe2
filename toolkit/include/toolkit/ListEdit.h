#pragma once

#include <cstdint>
#include <string_view>

#include "platform/controls/EditControl.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"

namespace vuna {

// The edit control that a tree-list lays over a cell (and a tool bar uses for its input fields).
// It opens with its text selected, can take only numbers (NumberFilter.h), and ends on Tab, Enter,
// Escape or the loss of the focus, reporting to its parent with TreeListEditNotify. The object
// outlives its windows: each Create replaces the previous one.
class CListEdit : public plat::EditControl {
public:
    CListEdit() = default;
    ~CListEdit() override;

    // Up and Down give the focus back (ending the edit) and a lost focus hides the window; without
    // it they go to the parent as the arrow notification and Tab and Escape stay with a dialog.
    bool endOnArrows = true;
    int32_t row = -1;
    int32_t column = -1;
    uint32_t flags = 0;
    uint32_t extraStyle = 0;
    uint16_t endKey = 0;
    plat::HFont font;
    // Set while the parent wants the edit to stay open without the focus (a tip under it).
    bool keepOnFocusLoss = false;

    // A child of parent over rect (client coordinates) with text all selected and the focus. False
    // when the window or its font cannot be made.
    bool Create(plat::Hwnd parent, int32_t row, int32_t column, const plat::Rect& rect, uint32_t flags,
                std::u16string_view text, uint32_t extraStyle);

    // Whether character c may reach the text; a sign toggle is done here and answers false.
    bool AcceptChar(char16_t c);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;
};

}  // namespace vuna
