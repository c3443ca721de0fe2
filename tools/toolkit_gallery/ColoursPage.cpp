/*
 * Paints the theme colours and the palette as numbered swatches, once for each scheme, side by
 * side. The constructor computes two ThemeColors of the page's own, and Paint calls PaintSide for
 * each, the second shifted by SideWidth. Palette entries come from the shared AppearanceManager,
 * so both sides read the same ones. GetPageSize adds up the vertical steps that PaintSide takes,
 * so the two have to change together.
 */
#include "ColoursPage.h"

#include "platform/drawing/DeviceContext.h"
#include "platform/core/SysColor.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"

namespace vuna::gallery {

namespace {

constexpr int32_t kThemeColumns = 8;
// The wider of the two grids; SideWidth is measured by it.
constexpr int32_t kPaletteColumns = 10;

AppearanceManager& Appearance() { return AppearanceManager::GetInstance(); }

// Black on light colours, white on dark ones.
plat::ColorRef LabelOn(plat::ColorRef c) {
    // The weights add up to 1000, so the sum runs from 0 to 255000 and the limit equals a grey of
    // 128. Grey 128 gives exactly 128000 and still gets white, grey 129 gets black.
    const int32_t luma = 299 * plat::GetRValue(c) + 587 * plat::GetGValue(c) + 114 * plat::GetBValue(c);
    return luma > 128000 ? 0x000000 : 0xFFFFFF;
}

int32_t SwatchWidth() { return Scaled(64); }

// Room for two lines of text, the number and the colour value under it.
int32_t SwatchHeight() { return 2 * Appearance().GetMetrics().lineHeight + Scaled(4); }

// Rounds up so that a last, partly filled row counts: 58 entries in 10 columns give (58 + 9) / 10
// = 6 rows.
int32_t Rows(size_t count, int32_t columns) {
    return int32_t((count + size_t(columns) - 1) / size_t(columns));
}

}  // namespace

ColoursPage::ColoursPage()
    : m_light(std::make_unique<ThemeColors>()), m_dark(std::make_unique<ThemeColors>()) {
    // Both schemes from the same system colours, whatever the manager's own mode.
    m_light->Compute(false, plat::GetSysColor);
    m_dark->Compute(true, plat::GetSysColor);
}

// A margin on both sides and ten swatches with their gaps; unscaled, 20 + 10 * (64 + 4) = 700.
int32_t ColoursPage::SideWidth() const {
    const int32_t gap = Scaled(4);
    return Scaled(10) * 2 + kPaletteColumns * (SwatchWidth() + gap);
}

plat::Size ColoursPage::GetPageSize() const {
    const int32_t line = Appearance().GetMetrics().lineHeight;
    const int32_t gap = Scaled(4);
    // Three heading lines (scheme, theme count, palette count), the two grids with a space between
    // them, and a margin at top and bottom.
    const int32_t height = Scaled(10) + 3 * (line + Scaled(6)) +
                           Rows(ThemeColors::kCount, kThemeColumns) * (SwatchHeight() + gap) + Scaled(8) +
                           Rows(AppearanceManager::kPaletteSize, kPaletteColumns) * (SwatchHeight() + gap) +
                           Scaled(10);
    return {2 * SideWidth(), height};
}

// Follows the manager's current scheme, whichever that is. Within the page size it is covered, as
// PaintSide fills both halves over their full height.
plat::ColorRef ColoursPage::GetBackground() const {
    return Appearance().GetThemeColors()[ThemeColors::windowBack].GetColor();
}

void ColoursPage::Paint(plat::DeviceContext& dc) {
    PaintSide(dc, 0, *m_light, false);
    PaintSide(dc, SideWidth(), *m_dark, true);
}

void ColoursPage::PaintSide(plat::DeviceContext& dc, int32_t left, const ThemeColors& colors, bool dark) {
    const plat::Size page = GetPageSize();
    const plat::ColorRef back = colors[ThemeColors::windowBack].GetColor();
    dc.FillSolidRect({left, 0, left + SideWidth(), page.cy}, back);
    // Headings take their colour from the background of this side, since the manager's own scheme
    // may be the other one.
    const plat::ColorRef text = LabelOn(back);
    const int32_t line = Appearance().GetMetrics().lineHeight;
    const int32_t gap = Scaled(4);
    const int32_t margin = Scaled(10);
    int32_t y = margin;
    DrawLabel(dc, left + margin, y, dark ? u"Dark scheme" : u"Light scheme", text, true);
    y += line + Scaled(6);
    DrawLabel(dc, left + margin, y, FormatString(u"Theme colours (%d entries)", int32_t(ThemeColors::kCount)),
              text);
    y += line + Scaled(6);

    // Takes the top left corner; number is the index within its own table, so counting starts at 0
    // again for the palette.
    const auto swatch = [&](int32_t x, int32_t top, size_t number, plat::ColorRef color) {
        const plat::Rect r = plat::Rect::FromSize(x, top, SwatchWidth(), SwatchHeight());
        dc.FillSolidRect(r, color);
        // A frame keeps swatches of the background colour visible.
        dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, 0x808080);
        dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, 0x808080);
        const plat::ColorRef label = LabelOn(color);
        DrawLabel(dc, x + Scaled(3), top + Scaled(1), FormatString(u"%d", int32_t(number)), label, true);
        DrawLabel(dc, x + Scaled(3), top + Scaled(1) + line, FormatString(u"%06X", color), label);
    };
    for (size_t i = 0; i < ThemeColors::kCount; ++i) {
        const int32_t column = int32_t(i) % kThemeColumns;
        const int32_t row = int32_t(i) / kThemeColumns;
        swatch(left + margin + column * (SwatchWidth() + gap), y + row * (SwatchHeight() + gap), i,
               colors[i].GetColor());
    }
    // Moves past the whole theme grid, whose swatches were placed relative to y without changing
    // it.
    y += Rows(ThemeColors::kCount, kThemeColumns) * (SwatchHeight() + gap) + Scaled(8);
    DrawLabel(dc, left + margin, y,
              FormatString(u"Palette (%d entries)", int32_t(AppearanceManager::kPaletteSize)), text);
    y += line + Scaled(6);
    for (size_t i = 0; i < AppearanceManager::kPaletteSize; ++i) {
        const int32_t column = int32_t(i) % kPaletteColumns;
        const int32_t row = int32_t(i) / kPaletteColumns;
        swatch(left + margin + column * (SwatchWidth() + gap), y + row * (SwatchHeight() + gap), i,
               Appearance().GetPaletteColor(i));
    }
}

}  // namespace vuna::gallery
