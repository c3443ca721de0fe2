#pragma once

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// The colours a control's parent gives it through WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC,
// WM_CTLCOLORBTN, WM_CTLCOLORLISTBOX or WM_CTLCOLORDLG, for a native control to put into its
// widget's palette.
struct ControlColors {
    // Whether the parent answered with a brush; otherwise the rest are the defaults.
    bool answered = false;
    ColorRef text = CLR_INVALID;
    ColorRef background = CLR_INVALID;
    HBrush brush;
    // The brush's colour (a pattern brush gives its first pixel).
    ColorRef brushColor = CLR_INVALID;
};

class ControlColor {
public:
    // Sends the message to the control's parent with a device context of the control (wParam)
    // and the control (lParam), as the parent's handler expects, and reads back what it set.
    static ControlColors Ask(Hwnd control, MsgId ctlColorMsg);
};

}  // namespace plat
