#include "platform/MessageFont.h"

#include "platform/Dpi.h"
#include "platform/MulDiv.h"

namespace plat {

LogFont GetMessageFont() {
    LogFont font;
    font.height = -MulDiv(9, GetScreenDpi(), 72);
    font.faceName = u"DejaVu Sans";
    return font;
}

}  // namespace plat
