/*
 * Shows the toolkit's image lists as one section per icon size, with every normal image above its
 * disabled form. The constructor fixes the sizes and the image count, and both the page size and
 * the painting work from them, so the manager must be initialized before the page is made.
 * SectionHeight describes the same steps that Paint takes and must change together with it.
 */
#include "IconsPage.h"

#include <algorithm>

#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

namespace {

AppearanceManager& Appearance() { return AppearanceManager::GetInstance(); }

}  // namespace

IconsPage::IconsPage() {
    const int32_t chosen = Appearance().GetIconSizeValue();
    m_sizes = {16, 24};
    // The current size is added only when it is not already there, so no section appears twice: 20
    // gives 16, 20, 24, while 24 leaves two sections.
    if (std::find(m_sizes.begin(), m_sizes.end(), chosen) == m_sizes.end()) m_sizes.push_back(chosen);
    std::sort(m_sizes.begin(), m_sizes.end());
    // The count of the 16 pixel list stands for all sizes, so the lists must hold the same images
    // in the same order.
    if (plat::HImageList* list = Appearance().GetImageListForSize(16))
        m_count = plat::ImageList_GetImageCount(*list);
}

int32_t IconsPage::CellSide(int32_t size) const { return size + Scaled(6); }

// Caption, image lines and closing gap. Each line counts twice, for the normal and the disabled
// row, and a partly filled last line counts as a full one.
int32_t IconsPage::SectionHeight(int32_t size) const {
    const int32_t lines = (m_count + kColumns - 1) / kColumns;
    return Appearance().GetMetrics().lineHeight + Scaled(6) + lines * 2 * CellSide(size) + Scaled(12);
}

plat::Size IconsPage::GetPageSize() const {
    const int32_t margin = Scaled(10);
    int32_t height = margin;
    int32_t width = 0;
    for (const int32_t size : m_sizes) {
        height += SectionHeight(size);
        width = std::max(width, kColumns * CellSide(size));
    }
    return {width + 2 * margin, height + margin};
}

plat::ColorRef IconsPage::GetBackground() const {
    return Appearance().GetThemeColors()[ThemeColors::windowBack].GetColor();
}

void IconsPage::Paint(plat::DeviceContext& dc) {
    ThemeColors& colors = Appearance().GetThemeColors();
    const plat::ColorRef text = Appearance().IsDarkMode() ? colors[ThemeColors::windowText].GetColor()
                                                          : colors[ThemeColors::menuText].GetColor();
    const int32_t chosen = Appearance().GetIconSizeValue();
    const int32_t margin = Scaled(10);
    int32_t y = margin;
    for (const int32_t size : m_sizes) {
        std::u16string caption =
            FormatString(u"%d x %d pixels: %d images, each normal above disabled", size, size, m_count);
        if (size == chosen)
            caption += FormatString(u"  (the icon size of the metrics at %d DPI)",
                                    Appearance().GetScreenDpi().horizontal);
        DrawLabel(dc, margin, y, caption, text, size == chosen);
        y += Appearance().GetMetrics().lineHeight + Scaled(6);
        plat::HImageList* normal = Appearance().GetImageListForSize(size);
        plat::HImageList* disabled = Appearance().GetDisabledImageListForSize(size);
        const int32_t cell = CellSide(size);
        // Splits the spare room evenly: at 96 DPI a 16 pixel image has a cell of 22 and sits 3
        // pixels in.
        const int32_t inset = (cell - size) / 2;
        for (int32_t i = 0; i < m_count; ++i) {
            const int32_t x = margin + (i % kColumns) * cell + inset;
            // A line of images is two cells high, so the next line starts 2 * cell lower and the
            // disabled image goes one cell below the normal one.
            const int32_t top = y + (i / kColumns) * 2 * cell + inset;
            if (normal) plat::ImageList_Draw(*normal, i, &dc, x, top, plat::ILD_TRANSPARENT);
            if (disabled) plat::ImageList_Draw(*disabled, i, &dc, x, top + cell, plat::ILD_TRANSPARENT);
        }
        // A rule under each line pair keeps the normal and disabled rows readable.
        const int32_t lines = (m_count + kColumns - 1) / kColumns;
        // Starts at 1 and stops before the last line, so rules appear only between pairs and a
        // single line gets none.
        for (int32_t line = 1; line < lines; ++line) {
            dc.FillSolidRect(plat::Rect::FromSize(margin, y + line * 2 * cell - 1, kColumns * cell, 1),
                             colors[ThemeColors::lineGray].GetColor());
        }
        // y has already moved past the caption, so the caption's share is taken off the section
        // height; what remains is the images and the closing gap.
        y += SectionHeight(size) - Appearance().GetMetrics().lineHeight - Scaled(6);
    }
}

}  // namespace vuna::gallery
