/*
 * Deletes icons and reports their pixel size through the shared icon table, answering false for an
 * unknown handle.
 */
#include "platform/drawing/Icon.h"

#include "GdiObjects.h"

namespace plat {

bool DestroyIcon(HIcon icon) { return Icons().Delete(icon); }

bool GetIconSize(HIcon icon, Size* size) {
    const auto data = Icons().Find(icon);
    if (!data || !size) {
        return false;
    }
    *size = {data->image.width(), data->image.height()};
    return true;
}

}  // namespace plat
