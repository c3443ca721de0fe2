#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/Window.h"
#include "toolkit/ComboEdit.h"
#include "toolkit/SuggestControl.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// The program's own combo box: a frame with an edit field and a drop-down button whose list is a
// suggestion popup that follows the typing. Towards its parent it is a combo box: WM_COMMAND with
// its id and a CBN_ code (lParam the combo box). The parent creates it, then calls
// CreateEditControl.
class CCustomCombobox : public plat::Window {
public:
    // What the inner edit tells the combo box (WM_NOTIFY from the edit).
    enum EditCode : int32_t {
        kEditDown = 4096,
        kEditPageDown = 4097,
        kEditUp = 4098,
        kEditPageUp = 4099,
        kEditAltDown = 4100,
        kEditTaken = 4102,
        kEditGotFocus = 4103,
        kEditLostFocus = 4104,
        kEditConfirmed = 4105,
        kEditHasSelection = 4106,
        kEditTakeSelection = 4107,
        kEditConfirmText = 4108,
    };
    // Sent to the parent as a notification code when an entry was taken with Tab or Enter.
    static constexpr uint16_t kSuggestionTaken = 4102;
    static constexpr int32_t kMaxRows = 15;

    CCustomCombobox();
    ~CCustomCombobox() override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    void CreateEditControl();
    std::u16string GetText() const;
    void SetText(std::u16string_view text, bool caretToEnd);
    void SetItems(const std::vector<std::u16string>& texts);
    void ShowSuggestions(bool forced);
    void MoveToCurrent();

    plat::Hwnd GetEditHwnd() const { return m_edit.GetHwnd(); }
    SuggestControl& GetPopup() { return *m_popup; }
    bool IsPopupOpen() const;
    const std::vector<SuggestItem>& GetItems() const { return m_items; }
    int32_t GetCurrent() const { return m_current; }

protected:
    static constexpr uint32_t kEditMap = 1;

    // The reactions a derived box may take over; each runs the combo box's own one unless the
    // derived box handles it.
    virtual void OnTextChanged();
    virtual plat::LResult OnEditNotify(int32_t code);

    void Notify(uint16_t code);
    void SendEditNotify(int32_t code);
    void ClosePopup();
    // Closes it when the focus leaves the box, without taking the focus back.
    void DropPopup();
    // The edit's selection runs from inside the text to its end: a completed tail is selected.
    bool TailSelected() const;

    std::vector<SuggestItem> m_items;
    int32_t m_current = -1;
    int32_t m_textHeight = 0;
    int32_t m_buttonWidth = 0;
    bool m_hot = false;
    bool m_settingText = false;
    bool m_inNotify = false;
    bool m_deleting = false;

private:
    bool ProcessEditMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                            plat::LResult& result);
    plat::Rect ButtonRect() const;
    void LayoutEdit();
    void Paint(plat::DeviceContext& dc);
    void OnPopupNotify(const SuggestNotify& notify);
    int32_t Scaled(int32_t n) const;

    CComboEdit m_edit;
    std::unique_ptr<SuggestControl> m_popup;
    // The other window of the edit's last focus change.
    plat::Hwnd m_focusPeer;
};

}  // namespace vuna
