#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/GdiHandle.h"

namespace plat {

// The program's icons by resource id. Each picture comes from the desktop's icon theme under the
// freedesktop name of its row (IconThemeTable.h); where the theme has none, or no theme fits the
// meaning, the layer draws the row's shape. A disabled look is its icon in the toolkit's disabled
// mode. Breeze is the choice when the desktop names no theme, Adwaita the theme behind it, and
// breeze-dark the choice in the dark scheme. UI thread only.
class IconStore {
public:
    // A new icon of size x size pixels the caller destroys (DestroyIcon); null for an unknown id or
    // a size outside 1..256.
    static HIcon Load(uint32_t id, int32_t size);
    static bool Has(uint32_t id);
    // Every id the store knows, ascending.
    static std::vector<uint32_t> Ids();
    // Whether the id names a disabled look.
    static bool IsDisabledLook(uint32_t id);
    // The id whose picture the id shows (itself, or the icon of a disabled look); 0 when unknown.
    static uint32_t PictureOf(uint32_t id);
    // Whether Load takes the id's picture at that size from the icon theme.
    static bool FromTheme(uint32_t id, int32_t size);

    // The dark scheme asks the dark variant of the program's theme; icons loaded before keep
    // their look.
    static void SetDarkScheme(bool dark);
    // The folders searched for icon themes (an empty list: no theme at all, only drawings).
    static void SetThemeFolders(const std::vector<std::string>& folders);
    // The theme asked first.
    static std::string ThemeName();
};

}  // namespace plat
