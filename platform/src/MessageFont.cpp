/*
 * Describes a nine-point font scaled to the screen's DPI: at 96 DPI the height is -12.
 */
#include "platform/drawing/MessageFont.h"

#include "platform/windows/Dpi.h"
#include "platform/core/MulDiv.h"

namespace plat {

LogFont GetMessageFont() {
    LogFont font;
    font.height = -MulDiv(9, GetScreenDpi(), 72);
    font.faceName = u"DejaVu Sans";
    return font;
}

}  // namespace plat
