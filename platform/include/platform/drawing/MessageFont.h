#pragma once

#include "platform/core/LogFont.h"

namespace plat {

// The desktop's font for messages and in-place editors (the message font of the non-client
// metrics): DejaVu Sans 9 pt at the screen DPI. Controls create their own font from it.
LogFont GetMessageFont();

}  // namespace plat
