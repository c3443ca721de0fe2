#pragma once

#include <Qt>

#include "platform/windows/Cursor.h"

namespace plat::detail {

// The Qt shape of a cursor: none for 0, the arrow for an id the layer does not know.
Qt::CursorShape CursorShape(HCursor cursor);

}  // namespace plat::detail
