/*
 * Finds the colours a control is painted with by sending its parent a WM_CTLCOLOR message that
 * carries the control's device context. System colours fill the result beforehand and stay in
 * force when there is no parent, no context or no known brush in the answer.
 */
#include "platform/controls/ControlColor.h"

#include "GdiObjects.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/SysColor.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

// What a parent that does not answer leaves: edits and lists on the window colour, the rest on
// the dialog face.
int32_t DefaultBackground(MsgId msg) {
    return msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
}

}  // namespace

ControlColors ControlColor::Ask(Hwnd control, MsgId ctlColorMsg) {
    ControlColors colors;
    const int32_t background = DefaultBackground(ctlColorMsg);
    colors.text = GetSysColor(COLOR_WINDOWTEXT);
    colors.background = GetSysColor(background);
    colors.brush = GetSysColorBrush(background);
    colors.brushColor = colors.background;
    const Hwnd parent = GetParent(control);
    if (!IsWindow(control) || !parent) {
        return colors;
    }
    DeviceContext* dc = GetDC(control);
    if (!dc) {
        return colors;
    }
    // Preset so that a parent which returns a brush but sets no colours still leaves defined
    // values to read back.
    dc->SetTextColor(colors.text);
    dc->SetBkColor(colors.background);
    const LResult answer = SendMessage(parent, ctlColorMsg, reinterpret_cast<WParam>(dc), control.ToLParam());
    const HBrush brush = HBrush::FromValue(uint64_t(answer));
    // Text and background set by the parent count only together with a brush found in the table.
    if (const std::shared_ptr<BrushData> data = answer ? Brushes().Find(brush) : nullptr) {
        colors.answered = true;
        colors.text = dc->GetTextColor();
        colors.background = dc->GetBkColor();
        colors.brush = brush;
        // A pattern brush is represented by its top left pixel, since this field holds a single
        // colour.
        colors.brushColor = data->pattern.isNull() ? data->color : FromQRgb(data->pattern.pixel(0, 0));
    }
    ReleaseDC(control, dc);
    return colors;
}

}  // namespace plat
