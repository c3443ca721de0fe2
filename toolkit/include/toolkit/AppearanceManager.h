#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/LogFont.h"
#include "platform/core/Rect.h"
#include "platform/core/TextMetric.h"
#include "toolkit/AppearanceMetrics.h"
#include "toolkit/ColorEntry.h"
#include "toolkit/ScreenDpi.h"
#include "toolkit/ThemeColors.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// A window's placement relative to a reference window, with the DPI it was stored at.
struct StoredPlacement {
    plat::Rect rect;
    int32_t dpi = 0;
    friend bool operator==(const StoredPlacement&, const StoredPlacement&) = default;
};

// The one object from which every window takes its fonts, metrics, image lists, theme colours,
// the screen DPI and the stored placement of its dialogs. Windows borrow its handles and never
// delete them. User-interface thread only.
class AppearanceManager {
public:
    static constexpr size_t kPaletteSize = 58;
    // Where the manager makes its fonts; tests replace it to see a font fail.
    using FontCreator = plat::HFont (*)(const plat::LogFont& logFont);

    static AppearanceManager& GetInstance();
    // Releases every font, brush, pen and image list and ends the instance; the next GetInstance
    // starts a new one. Called before the application object goes.
    static void Shutdown();

    AppearanceManager(const AppearanceManager&) = delete;
    AppearanceManager& operator=(const AppearanceManager&) = delete;

    // dpi >= 1 forces the screen DPI; below 1 it is read from dc (the screen's when null) unless
    // known already.
    void Initialize(plat::DeviceContext* dc, int32_t dpi);
    // After a DPI change: the fonts are made again; windows re-apply them at once (a window that
    // still holds an old one keeps drawing with it).
    void ReinitializeForDpi(plat::DeviceContext* dc, int32_t dpi);
    // The configured user-interface font; the menu font stays.
    void SetFont(std::u16string_view face, int32_t weight, uint32_t points, bool italic,
                 plat::DeviceContext* dc);

    // The cached cell of the font; null when it cannot be made (nothing is cached then).
    plat::HFont* GetFont(std::u16string_view face, uint32_t points, int32_t weight, bool italic);
    // The cached font with the same face, size, weight and slant; null for a handle that is no font.
    plat::HFont* GetMatchingFont(plat::HFont font);
    plat::HFont* GetDefaultFont() const { return m_defaultFont; }
    plat::HFont* GetBoldFont() const { return m_boldFont; }
    plat::HFont* GetLargeFont() const { return m_largeFont; }
    plat::HFont* GetMenuFont() const { return m_menuFont; }
    void ReleaseFonts();
    void SetFontCreator(FontCreator creator);

    void ComputeMetrics(plat::DeviceContext* dc);
    const AppearanceMetrics& GetMetrics() const { return m_metrics; }
    int32_t GetRowHeight() const { return m_metrics.rowHeight; }
    int32_t GetGap() const { return m_metrics.gap; }
    const plat::TextMetric& GetDefaultTextMetrics() const { return m_defaultTextMetrics; }
    const plat::TextMetric& GetMenuTextMetrics() const { return m_menuTextMetrics; }

    // The screen DPI, read first when not known.
    ScreenDpi& GetScreenDpi();
    // major x 256 + minor; this system counts as a later one than 6.0 throughout.
    int32_t GetWindowsVersion() const { return m_windowsVersion; }

    bool IsDarkMode() const { return m_darkMode; }
    // Must be final before the first GetThemeColors and the first image list; the icons follow
    // the scheme.
    void SetDarkMode(bool dark);
    bool GetTabOption() const { return m_tabOption; }
    void SetTabOption(bool option) { m_tabOption = option; }

    // Placement store.
    void StoreWindowRect(std::u16string_view name, plat::Hwnd window, plat::Hwnd reference);
    void SetStoredWindowRect(std::u16string_view name, const StoredPlacement& placement);
    // In screen coordinates; never smaller than the default; the default itself for an unknown name.
    plat::Rect GetStoredWindowRect(std::u16string_view name, plat::Hwnd reference,
                                   const plat::Rect& defaultRect);
    // In name order.
    const std::map<std::u16string, StoredPlacement, std::less<>>& GetStoredPlacements() const {
        return m_placements;
    }

    // Image lists and icons. Every list of a size holds the same images at the same indices.
    void SetIconFilter(std::set<uint32_t> iconIds);
    void EnsureImageLists(int32_t size);
    plat::HImageList* GetImageList();
    plat::HImageList* GetDisabledImageList();
    plat::HImageList* GetMenuImageList();
    plat::HImageList* GetDisabledMenuImageList();
    // Null for a size other than 16, 20, 24, 32 and 48.
    plat::HImageList* GetImageListForSize(int32_t size);
    plat::HImageList* GetDisabledImageListForSize(int32_t size);
    plat::Size GetIconSize() const { return {m_metrics.iconSize, m_metrics.iconSize}; }
    int32_t GetIconSizeValue() const { return m_metrics.iconSize; }
    // -1 for the id -1 and (after a report) for an id without an image.
    int32_t GetImageIndex(uint32_t iconId);
    void MapCommandToIcon(uint32_t commandId, uint32_t iconId);
    int32_t GetCommandImageIndex(uint32_t commandId) const;
    void SetTextImage(std::u16string_view key, int32_t image);
    // The image of the first key (in key order) that occurs in the text; -1 for none or no text.
    int32_t FindImageForText(const char16_t* text) const;

    // Theme colours: computed once, from the dark flag as it is at the first call.
    ThemeColors& GetThemeColors();
    // Tests compute the scheme again, with their own system colours.
    void ResetThemeColorsForTest(ThemeColors::SysColorSource sys);

    // The fixed palette.
    plat::ColorRef GetPaletteColor(size_t index) const;
    plat::HBrush GetPaletteBrush(size_t index);
    plat::HBrush GetMenuBrush() { return GetPaletteBrush(0); }
    plat::ColorRef GetLightGray() const;

    // The scroll button of a tab strip: an optional edge (sunken, or raised when filled) and a
    // triangle pointing left or right, filled with the current brush or outlined in the pen.
    void DrawScrollButton(const plat::Rect& rect, plat::DeviceContext& dc, bool pointLeft, bool filled,
                          bool raised, bool sunken);

private:
    AppearanceManager();
    ~AppearanceManager();

    void SetUp(plat::DeviceContext* dc, int32_t dpi);
    // A standard font that callers use unchecked: the face asked for, else the default face.
    plat::HFont* GetStandardFont(std::u16string_view face, uint32_t points, int32_t weight, bool italic);
    void BuildImageLists(plat::HImageList& normal, plat::HImageList& disabled, int32_t size);
    bool AddIcon(plat::HImageList normal, uint32_t iconId, plat::HImageList disabled, uint32_t disabledIconId,
                 int32_t size, uint32_t commandId);
    void ReleaseImageLists();

    std::map<std::u16string, int32_t, std::less<>> m_textImages;
    std::map<std::u16string, std::unique_ptr<plat::HFont>, std::less<>> m_fontCache;
    ScreenDpi m_screenDpi;
    bool m_darkMode = false;
    bool m_colorsValid = false;
    bool m_tabOption = false;
    AppearanceMetrics m_metrics;
    plat::TextMetric m_defaultTextMetrics;
    plat::TextMetric m_menuTextMetrics;
    ThemeColors m_themeColors;
    std::set<uint32_t> m_iconFilter;
    std::array<ColorEntry, kPaletteSize> m_palette;
    plat::HFont* m_defaultFont = nullptr;
    plat::HFont* m_boldFont = nullptr;
    plat::HFont* m_largeFont = nullptr;
    plat::HFont* m_menuFont = nullptr;
    std::map<uint32_t, int32_t> m_commandImages;
    std::map<uint32_t, int32_t> m_icondIdToImage;
    int32_t m_windowsVersion;
    std::map<std::u16string, StoredPlacement, std::less<>> m_placements;
    std::map<int32_t, std::unique_ptr<plat::HImageList>> m_imageLists;
    std::map<int32_t, std::unique_ptr<plat::HImageList>> m_disabledImageLists;
    FontCreator m_fontCreator;
};

}  // namespace vuna
