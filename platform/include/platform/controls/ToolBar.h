#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/ColorRef.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/NotifyHeader.h"
#include "platform/windows/Window.h"

namespace plat {

// One button of TB_ADDBUTTONS.
struct TbButton {
    int32_t iBitmap = 0;  // image index, or -1 for none
    int32_t idCommand = 0;
    uint8_t fsState = 0;  // TBSTATE_*
    uint8_t fsStyle = 0;  // BTNS_*
    uintptr_t dwData = 0;
    // Zero-terminated text, or null.
    const char16_t* iString = nullptr;
};

// lParam of TBN_DROPDOWN.
struct NmToolBar {
    NotifyHeader hdr;
    int32_t iItem = 0;
    Rect rcButton;
};

// lParam of the tool bar's NM_CUSTOMDRAW: the common record and the colours a button is drawn in.
// The tool bar fills them with its defaults; an answer with TBCDRF_USECDCOLORS to the item stage
// draws the button on clrBtnFace with clrText, TBCDRF_NOEDGES leaves out the pressed edge.
struct NmTbCustomDraw {
    CustomDrawRecord nmcd;
    ColorRef clrText = 0;
    ColorRef clrBtnFace = 0;
};

constexpr LResult TBCDRF_NOEDGES = 0x00010000;
constexpr LResult TBCDRF_USECDCOLORS = 0x00800000;

// A row of image buttons with separators and drop-down buttons, driven by the TB_* messages.
// A click sends WM_COMMAND (BN_CLICKED, the tool bar as lParam) to the parent; the arrow part of
// a drop-down button (or all of a BTNS_WHOLEDROPDOWN one) sends TBN_DROPDOWN instead. With
// TBSTYLE_TOOLTIPS a mouse that rests on a button for half a second asks the parent for the
// button's tip (TTN_GETDISPINFO, the command id as idFrom) and shows the answer below it, for five
// seconds or until the mouse leaves the button or presses it. The parent may draw the bar's
// background and the buttons' colours through NM_CUSTOMDRAW (NmTbCustomDraw): at the prepaint
// stage over the whole client area, and per button (dwItemSpec = the command id) when it answered
// CDRF_NOTIFYITEMDRAW; CDRF_SKIPDEFAULT leaves out the bar's own drawing of that stage.
class ToolBar : public Window {
public:
    Hwnd Create(Hwnd parent, const Rect& rect, int32_t id, uint32_t style = 0);

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override;

    // Height the buttons need, for the rebar band and the frame's layout.
    int32_t IdealHeight() const;
    int32_t IdealWidth() const;
    // The tip shown now; empty when none is.
    std::u16string TipText() const;

private:
    struct Button {
        TbButton info;
        std::u16string text;
    };

    int32_t IndexOf(int32_t command) const;
    Rect ButtonRect(size_t index) const;
    int32_t ButtonWidth(const Button& button) const;
    bool HasArrow(const Button& button) const;
    void Paint();
    void Click(Point at);
    void RedrawButton(size_t index);
    int32_t ButtonAt(Point at) const;
    void TrackTip(Point at);
    void OnTipTimer();
    void HideTip(bool untilNextButton);

    enum class TipState { None, Waiting, Shown, Done };

    std::vector<Button> m_buttons;
    HImageList m_images;
    uint32_t m_extendedStyle = 0;
    // The button the tip is about (index), the mouse's last place over it and the tip's window.
    int32_t m_tipButton = -1;
    Point m_tipAt;
    TipState m_tipState = TipState::None;
    std::unique_ptr<Window> m_tip;
};

}  // namespace plat
