#pragma once

#include <memory>

#include "platform/windows/Window.h"

namespace plat {

// The "ComboBox" control: a drop-down list (CBS_DROPDOWNLIST) or an editable drop-down
// (CBS_DROPDOWN), whose edit field is a window of its own (an EditControl child, see
// GetComboBoxInfo). CB_ messages for the entries, the selection and the edit selection; to the
// parent CBN_DROPDOWN when the list opens, CBN_SELENDOK (or CBN_SELENDCANCEL when it is dismissed)
// and CBN_CLOSEUP when it closes, then CBN_SELCHANGE for a changed selection; CBN_EDITCHANGE after
// the user changed the text, CBN_SETFOCUS and CBN_KILLFOCUS.
class ComboBoxControl : public Window {
public:
    ComboBoxControl();
    ~ComboBoxControl() override;
    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

struct ComboBoxInfo {
    Rect rcItem;    // the edit field (or the selection field), client coordinates
    Rect rcButton;  // the drop-down button
    Hwnd hwndCombo;
    Hwnd hwndItem;  // the edit window; null for a drop-down list
    Hwnd hwndList;  // the list is not a window of the layer: null
};
bool GetComboBoxInfo(Hwnd combo, ComboBoxInfo* info);

}  // namespace plat
