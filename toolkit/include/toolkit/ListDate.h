#pragma once

#include <cstdint>

#include "platform/controls/DateTimePickerControl.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"

namespace vuna {

// The date and time picker that a tree-list lays over a cell: a date (kDateOnly), a time
// (kTimeOnly, with an up-down control) or both, with kDateShowNone also "no date". It ends on Tab,
// Enter, Escape or the loss of the focus, reporting to its parent with TreeListEditNotify: "1" and
// the value, or "0" and a zeroed value. The object outlives its windows: each Create replaces the
// previous one.
class CListDate : public plat::DateTimePickerControl {
public:
    CListDate() = default;
    ~CListDate() override;

    int32_t row = -1;
    int32_t column = -1;
    uint32_t flags = 0;
    uint16_t endKey = 0;
    plat::HFont font;

    // A child of parent inside the cell rect (client coordinates) showing time, with the focus. A
    // year of 0 means no date; a time-only picker keeps its own date. False when no window exists.
    bool Create(plat::Hwnd parent, int32_t row, int32_t column, const plat::Rect& rect, uint32_t flags,
                const plat::SystemTime& time);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void EndEdit(plat::Hwnd newFocus);
};

}  // namespace vuna
