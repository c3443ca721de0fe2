#pragma once

#include <functional>

#include "platform/ColorRef.h"
#include "platform/MessageParams.h"

namespace plat {

class DeviceContext;

// Before a native control paints it asks its parent for colours with WM_CTLCOLOREDIT (..STATIC,
// ..BTN, ..LISTBOX): wParam a device context, lParam the control. What the answer means (the colours
// set on the context, the brush answered) belongs to the drawing layer: by default the text colour
// set on the context and the colour of a solid brush answered. A colour left CLR_INVALID keeps
// the control's own; an empty reader restores the default.
struct ControlColors {
    ColorRef text = CLR_INVALID;
    ColorRef background = CLR_INVALID;
};
using ControlColorReader = std::function<ControlColors(DeviceContext& dc, LResult answer)>;
void SetControlColorReader(ControlColorReader reader);

}  // namespace plat
