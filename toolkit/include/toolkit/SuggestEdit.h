#pragma once

#include <cstdint>
#include <string_view>

#include "platform/controls/EditControl.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"

namespace vuna {

// An edit that works with a suggestion popup owned by its parent: it turns the keys that matter for
// suggestions and its focus changes into WM_NOTIFY records to the parent (wParam its control id;
// header: the edit, control id 0, one of the codes below) and takes over the text of an entry
// chosen in the popup. The parent fills, shows, moves and closes the popup. User-interface thread
// only.
class CSuggestEdit : public plat::EditControl {
public:
    enum Code : int32_t {
        // Enter, or an entry chosen in the popup (the edit holds its text already).
        kAccept = 0,
        kDown = 1,
        kUp = 2,
        kPageDown = 3,
        kPageUp = 4,
        kTab = 5,
        kEscape = 6,
        kFocusIn = 7,
        kFocusOut = 8,
        kCtrlUp = 9,
    };

    // Any previous window of the object goes first. A child with extraStyle | WS_CHILD | WS_BORDER
    // | ES_AUTOHSCROLL, the default font and the text all selected, shown and focused.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text,
                      uint32_t extraStyle);
    // The caret goes to the end of the new text and into view.
    void SetText(std::u16string_view text);

    void SetPopupWindow(plat::Hwnd popup) { m_popupWindow = popup; }
    plat::Hwnd GetPopupWindow() const { return m_popupWindow; }
    // 27 once Escape was typed, else 0.
    int32_t GetEndKey() const { return m_endKey; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void NotifyParent(int32_t code);
    bool PopupVisible() const;
    // True when the key was taken.
    bool OnKeyDown(uint32_t key);
    bool OnSysKeyDown(uint32_t key);

    plat::Hwnd m_popupWindow;
    int32_t m_endKey = 0;
};

}  // namespace vuna
