#include "toolkit/AppearanceManager.h"

#include <algorithm>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Icon.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/ImageList.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/SysColor.h"
#include "platform/windows/Window.h"
#include "toolkit/AssertionReporter.h"
#include "toolkit/ColorShading.h"
#include "toolkit/FormatString.h"
#include "toolkit/IconTable.h"

namespace vuna {

namespace {

constexpr char16_t kSource[] = u"Panekit/AppearanceManager";
constexpr char16_t kStandardFace[] = u"Segoe UI";
// A face the layer does not know resolves to its default face.
constexpr char16_t kFallbackFace[] = u"";
// The version this system reports: 10.0, so that every later-system path is taken.
constexpr int32_t kWindowsVersion = 10 * 256;
constexpr uint8_t FIXED_PITCH = 1;

// Touched on the user-interface thread only.
AppearanceManager* g_instance = nullptr;

void Check(bool condition, const char16_t* text) {
    if (!condition) AssertionReporter::Report(kSource, text);
}

constexpr std::array<plat::ColorRef, AppearanceManager::kPaletteSize> PaletteColors() {
    std::array<plat::ColorRef, AppearanceManager::kPaletteSize> c{};
    const plat::ColorRef first[] = {0x000000, 0x404040, 0x505050, 0x606060, 0x808080,
                                    0xA0A0A0, 0xC0C0C0, 0xE0E0E0, 0xF0F0F0, 0x00FF00,
                                    0xC08020, 0xFFE6C8, 0xC0FFC0, 0xFFFFFF, 0x6060E0};
    for (size_t i = 0; i < std::size(first); ++i) c[i] = first[i];
    c[35] = 0xE0E0E0;
    c[39] = 0xAB886D;
    c[40] = 0xFFFFFF;
    return c;
}
constexpr auto kPaletteColors = PaletteColors();

bool IsIconSize(int32_t size) { return size == 16 || size == 20 || size == 24 || size == 32 || size == 48; }

// A screen context when the caller has none.
class ContextOrScreen {
public:
    explicit ContextOrScreen(plat::DeviceContext* dc) : m_dc(dc) {
        if (!m_dc) m_dc = m_screen = plat::GetDC(plat::Hwnd{});
    }
    ~ContextOrScreen() {
        if (m_screen) plat::ReleaseDC(plat::Hwnd{}, m_screen);
    }
    ContextOrScreen(const ContextOrScreen&) = delete;
    ContextOrScreen& operator=(const ContextOrScreen&) = delete;
    plat::DeviceContext* get() const { return m_dc; }

private:
    plat::DeviceContext* m_dc;
    plat::DeviceContext* m_screen = nullptr;
};

}  // namespace

AppearanceManager& AppearanceManager::GetInstance() {
    if (!g_instance) g_instance = new AppearanceManager;
    return *g_instance;
}

void AppearanceManager::Shutdown() {
    delete g_instance;
    g_instance = nullptr;
}

AppearanceManager::AppearanceManager()
    : m_windowsVersion(kWindowsVersion), m_fontCreator(plat::CreateFontIndirect) {
    for (size_t i = 0; i < kPaletteSize; ++i) m_palette[i].SetColor(kPaletteColors[i]);
}

AppearanceManager::~AppearanceManager() {
    ReleaseFonts();
    m_themeColors.ReleaseObjects();
    for (ColorEntry& e : m_palette) e.Release();
    ReleaseImageLists();
}

// ---- fonts and metrics --------------------------------------------------------------------------

void AppearanceManager::SetFontCreator(FontCreator creator) {
    m_fontCreator = creator ? creator : plat::CreateFontIndirect;
}

plat::HFont* AppearanceManager::GetFont(std::u16string_view face, uint32_t points, int32_t weight,
                                        bool italic) {
    const std::u16string key = FormatString(u"%s::%u::%u::%d", face, points, weight, italic ? 1 : 0);
    if (const auto it = m_fontCache.find(key); it != m_fontCache.end()) return it->second.get();
    plat::LogFont log;
    log.height = -plat::MulDiv(int32_t(points), GetScreenDpi().vertical, 72);
    log.weight = weight;
    log.italic = italic;
    log.charSet = plat::DEFAULT_CHARSET;
    // The face decides the family; the layer does not read the pitch as a wish for monospace.
    log.pitchAndFamily = FIXED_PITCH;
    log.faceName = std::u16string(face);
    const plat::HFont font = m_fontCreator(log);
    if (!font) return nullptr;
    return m_fontCache.emplace(key, std::make_unique<plat::HFont>(font)).first->second.get();
}

plat::HFont* AppearanceManager::GetStandardFont(std::u16string_view face, uint32_t points, int32_t weight,
                                                bool italic) {
    if (plat::HFont* font = GetFont(face, points, weight, italic)) return font;
    return GetFont(kFallbackFace, points, weight, italic);
}

plat::HFont* AppearanceManager::GetMatchingFont(plat::HFont font) {
    plat::LogFont log;
    if (!plat::GetObject(font, &log)) return nullptr;
    const int32_t points = plat::MulDiv(-log.height, 72, GetScreenDpi().vertical);
    return GetFont(log.faceName, uint32_t(std::max(points, 0)), log.weight, log.italic);
}

void AppearanceManager::ReleaseFonts() {
    for (auto& [key, cell] : m_fontCache) {
        if (*cell) plat::DeleteObject(*cell);
    }
    m_fontCache.clear();
    m_defaultFont = m_boldFont = m_largeFont = m_menuFont = nullptr;
}

void AppearanceManager::SetUp(plat::DeviceContext* dc, int32_t dpi) {
    const ContextOrScreen context(dc);
    if (dpi < 1) {
        m_screenDpi.Refresh(context.get(), 0);
    } else {
        m_screenDpi.Force(dpi);
    }
    m_defaultFont = GetStandardFont(kStandardFace, 9, 400, false);
    m_largeFont = GetStandardFont(kStandardFace, 12, 400, false);
    m_boldFont = GetStandardFont(kStandardFace, 9, 800, false);
    m_menuFont = m_defaultFont;
    ComputeMetrics(context.get());
}

void AppearanceManager::Initialize(plat::DeviceContext* dc, int32_t dpi) { SetUp(dc, dpi); }

void AppearanceManager::ReinitializeForDpi(plat::DeviceContext* dc, int32_t dpi) {
    ReleaseFonts();
    SetUp(dc, dpi);
}

void AppearanceManager::SetFont(std::u16string_view face, int32_t weight, uint32_t points, bool italic,
                                plat::DeviceContext* dc) {
    m_defaultFont = GetStandardFont(face, points, weight, italic);
    m_boldFont = GetStandardFont(face, points, 800, italic);
    m_largeFont = GetStandardFont(face, 2 * points, weight, italic);
    ComputeMetrics(dc);
}

void AppearanceManager::ComputeMetrics(plat::DeviceContext* dc) {
    const ContextOrScreen context(dc);
    const int32_t dpi = GetScreenDpi().horizontal;
    if (plat::DeviceContext* target = context.get()) {
        const plat::HFont previous = target->GetCurrentFont();
        if (m_defaultFont) target->SelectObject(*m_defaultFont);
        target->GetTextMetrics(&m_defaultTextMetrics);
        if (m_menuFont) target->SelectObject(*m_menuFont);
        target->GetTextMetrics(&m_menuTextMetrics);
        target->SelectObject(previous);
    }
    m_metrics = AppearanceMetrics::Compute(m_defaultTextMetrics, m_menuTextMetrics, dpi);
}

ScreenDpi& AppearanceManager::GetScreenDpi() {
    EnsureScreenDpi(m_screenDpi);
    return m_screenDpi;
}

// ---- placements ---------------------------------------------------------------------------------

void AppearanceManager::StoreWindowRect(std::u16string_view name, plat::Hwnd window, plat::Hwnd reference) {
    const plat::Rect w = plat::GetWindowRect(window);
    const plat::Rect r = plat::GetWindowRect(reference);
    SetStoredWindowRect(name, {{w.left - r.left, w.top - r.top, w.right - r.left, w.bottom - r.top},
                               GetScreenDpi().horizontal});
}

void AppearanceManager::SetStoredWindowRect(std::u16string_view name, const StoredPlacement& placement) {
    m_placements.insert_or_assign(std::u16string(name), placement);
}

plat::Rect AppearanceManager::GetStoredWindowRect(std::u16string_view name, plat::Hwnd reference,
                                                  const plat::Rect& defaultRect) {
    const auto it = m_placements.find(name);
    if (it == m_placements.end()) return defaultRect;
    const plat::Rect s = GetScreenDpi().ScaleRect(it->second.rect, it->second.dpi);
    const plat::Rect r = plat::GetWindowRect(reference);
    plat::Rect result;
    result.left = r.left + s.left;
    result.top = r.top + s.top;
    result.right = result.left + std::max(defaultRect.Width(), s.Width());
    result.bottom = result.top + std::max(defaultRect.Height(), s.Height());
    return result;
}

// ---- image lists --------------------------------------------------------------------------------

void AppearanceManager::SetIconFilter(std::set<uint32_t> iconIds) { m_iconFilter = std::move(iconIds); }

void AppearanceManager::EnsureImageLists(int32_t size) {
    if (m_imageLists.count(size)) return;
    if (!IsIconSize(size)) {
        Check(false, u"false");
        return;
    }
    auto& normal = m_imageLists[size];
    auto& disabled = m_disabledImageLists[size];
    normal = std::make_unique<plat::HImageList>();
    disabled = std::make_unique<plat::HImageList>();
    BuildImageLists(*normal, *disabled, size);
}

void AppearanceManager::SetDarkMode(bool dark) {
    m_darkMode = dark;
    plat::IconStore::SetDarkScheme(dark);
}

void AppearanceManager::BuildImageLists(plat::HImageList& normal, plat::HImageList& disabled, int32_t size) {
    constexpr uint32_t flags = plat::ILC_COLOR24 | plat::ILC_MASK;
    normal = plat::ImageList_Create(size, size, flags, 20, 8);
    disabled = plat::ImageList_Create(size, size, flags, 20, 8);
    plat::ImageList_SetBkColor(normal, 0xC0C0C0);
    plat::ImageList_SetBkColor(disabled, 0xC0C0C0);
    for (const IconRow& row : GetIconTable()) {
        AddIcon(normal, row.iconId, disabled, row.disabledIconId, size, row.commandId);
    }
}

bool AppearanceManager::AddIcon(plat::HImageList normal, uint32_t iconId, plat::HImageList disabled,
                                uint32_t disabledIconId, int32_t size, uint32_t commandId) {
    constexpr char16_t kSameCount[] = u"imageList.GetImageCount() == disabledImageList.GetImageCount()";
    Check(plat::ImageList_GetImageCount(normal) == plat::ImageList_GetImageCount(disabled), kSameCount);
    if (!m_iconFilter.empty() && !m_iconFilter.count(iconId)) return false;
    const int32_t n = plat::ImageList_GetImageCount(normal);
    if (commandId != 0) m_commandImages[commandId] = n;
    m_icondIdToImage[iconId] = n;
    const auto append = [size](plat::HImageList list, uint32_t id) {
        const plat::HIcon icon = plat::IconStore::Load(id, size);
        plat::Size got;
        Check(!icon || (plat::GetIconSize(icon, &got) && got.cy == size), u"bm.bmHeight == size");
        Check(bool(icon), u"icon != 0");
        if (icon) {
            plat::ImageList_ReplaceIcon(list, -1, icon);
            plat::DestroyIcon(icon);
        }
    };
    append(normal, iconId);
    append(disabled, disabledIconId);
    Check(plat::ImageList_GetImageCount(normal) == plat::ImageList_GetImageCount(disabled), kSameCount);
    return true;
}

void AppearanceManager::ReleaseImageLists() {
    for (auto* lists : {&m_imageLists, &m_disabledImageLists}) {
        for (auto& [size, cell] : *lists) {
            if (*cell) plat::ImageList_Destroy(*cell);
        }
        lists->clear();
    }
}

plat::HImageList* AppearanceManager::GetImageListForSize(int32_t size) {
    EnsureImageLists(size);
    const auto it = m_imageLists.find(size);
    return it == m_imageLists.end() ? nullptr : it->second.get();
}

plat::HImageList* AppearanceManager::GetDisabledImageListForSize(int32_t size) {
    EnsureImageLists(size);
    const auto it = m_disabledImageLists.find(size);
    return it == m_disabledImageLists.end() ? nullptr : it->second.get();
}

plat::HImageList* AppearanceManager::GetImageList() { return GetImageListForSize(m_metrics.iconSize); }

plat::HImageList* AppearanceManager::GetDisabledImageList() {
    return GetDisabledImageListForSize(m_metrics.iconSize);
}

plat::HImageList* AppearanceManager::GetMenuImageList() {
    return GetImageListForSize(m_metrics.menuIconSize);
}

plat::HImageList* AppearanceManager::GetDisabledMenuImageList() {
    return GetDisabledImageListForSize(m_metrics.menuIconSize);
}

int32_t AppearanceManager::GetImageIndex(uint32_t iconId) {
    if (iconId == uint32_t(-1)) return -1;
    EnsureImageLists(m_metrics.iconSize);
    const auto it = m_icondIdToImage.find(iconId);
    Check(it != m_icondIdToImage.end(), u"it != m_icondIdToImage.end()");
    return it == m_icondIdToImage.end() ? -1 : it->second;
}

void AppearanceManager::MapCommandToIcon(uint32_t commandId, uint32_t iconId) {
    if (const auto it = m_icondIdToImage.find(iconId); it != m_icondIdToImage.end()) {
        m_commandImages[commandId] = it->second;
    }
}

int32_t AppearanceManager::GetCommandImageIndex(uint32_t commandId) const {
    const auto it = m_commandImages.find(commandId);
    return it == m_commandImages.end() ? -1 : it->second;
}

void AppearanceManager::SetTextImage(std::u16string_view key, int32_t image) {
    m_textImages.insert_or_assign(std::u16string(key), image);
}

int32_t AppearanceManager::FindImageForText(const char16_t* text) const {
    if (!text) return -1;
    const std::u16string_view haystack(text);
    for (const auto& [key, image] : m_textImages) {
        if (haystack.find(key) != std::u16string_view::npos) return image;
    }
    return -1;
}

// ---- colours ------------------------------------------------------------------------------------

ThemeColors& AppearanceManager::GetThemeColors() {
    if (!m_colorsValid) {
        m_themeColors.Compute(m_darkMode, plat::GetSysColor);
        m_colorsValid = true;
    }
    return m_themeColors;
}

void AppearanceManager::ResetThemeColorsForTest(ThemeColors::SysColorSource sys) {
    m_themeColors.Compute(m_darkMode, sys);
    m_colorsValid = true;
}

plat::ColorRef AppearanceManager::GetPaletteColor(size_t index) const {
    return index < kPaletteSize ? m_palette[index].GetColor() : 0;
}

plat::HBrush AppearanceManager::GetPaletteBrush(size_t index) {
    return index < kPaletteSize ? m_palette[index].GetBrush() : plat::HBrush{};
}

plat::ColorRef AppearanceManager::GetLightGray() const {
    return RaiseLightness(m_palette[35].GetColor(), 78);
}

}  // namespace vuna
