#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/ComboBoxControl.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"

namespace vuna {

// The combo box that a tree-list lays over a cell whose column offers a list of values: a
// drop-down list, or with kComboEditable an editable drop-down whose field may take only numbers
// (NumberFilter.h). It ends on Tab, Enter, Escape or the loss of the focus, reporting to its parent
// with TreeListEditNotify (the drop-down list with its selected entry). The object outlives its
// windows: each Create replaces the previous one.
class CListCombo : public plat::ComboBoxControl {
public:
    CListCombo() = default;
    ~CListCombo() override;

    // A lost focus hides the window and every key goes to the combo box; without it Tab, Up and
    // Down stay with a dialog.
    bool endOnArrows = true;
    int32_t row = -1;
    int32_t column = -1;
    uint32_t flags = 0;
    uint16_t endKey = 0;
    bool tracking = false;
    bool hot = false;
    // From GetComboBoxInfo: the selection field, and the drop button a little smaller.
    plat::Rect itemRect;
    plat::Rect buttonRect;
    plat::HFont font;
    // The inner edit of the editable kind, hooked for the same keys as the combo box.
    plat::Hwnd innerEdit;

    // A child of parent over the cell rect (client coordinates), 7 cells high with its list, with
    // the entries of items and the focus. The drop-down list selects the entry equal to text (case
    // ignored), none when there is none; the editable kind shows text all selected. False when the
    // window or its font cannot be made.
    bool Create(plat::Hwnd parent, int32_t row, int32_t column, const plat::Rect& rect, uint32_t flags,
                std::u16string_view text, const std::vector<std::u16string>& items);
    // The entries replaced by items, which is emptied; the list's width fitted to them.
    void SetItems(std::vector<std::u16string>& items);
    // The list as wide as the widest entry in the combo box's font plus 12 edges.
    void FitDroppedWidth();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // The keys of the combo box and of its inner edit; true when the message was answered.
    bool HandleKey(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result);
    void EndOnFocusLoss(plat::Hwnd newFocus);
    static plat::LResult InnerEditHook(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                       plat::LParam lParam, uintptr_t id, uintptr_t refData);
};

}  // namespace vuna
