/*
 * Draws the icon theme table in columns, each row with its pictures on the left and two lines of
 * text on the right. The page size and the painting use the same helpers for line height, column
 * width and lines per column, so a change to the drawing must be matched there or rows get cut
 * off.
 */
#include "IconTablePage.h"

#include <algorithm>

#include "platform/core/GdiConstants.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Icon.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/IconThemeTable.h"
#include "platform/drawing/ImageList.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

namespace {

AppearanceManager& Appearance() { return AppearanceManager::GetInstance(); }

constexpr int32_t kSizes[] = {16, 24, 32};

}  // namespace

// The pictures are drawn at fixed pixel sizes, so 32 is not scaled; only the gap is.
int32_t IconTablePage::LineHeight() const { return 32 + Scaled(6); }

// Four unscaled pictures, then four gaps and 600 for the text, both scaled. At 96 DPI that is 88 +
// 624 = 712.
int32_t IconTablePage::ColumnWidth() const { return 16 + 24 + 32 + 16 + Scaled(4 * 6 + 600); }

// Rounds up, so 101 rows in two columns give 51 lines and a shorter second column.
int32_t IconTablePage::LinesPerColumn() const {
    const int32_t rows = int32_t(plat::GetIconThemeTable().size());
    return (rows + kColumns - 1) / kColumns;
}

plat::Size IconTablePage::GetPageSize() const {
    const int32_t margin = Scaled(10);
    const int32_t header = Appearance().GetMetrics().lineHeight + Scaled(6);
    return {2 * margin + kColumns * ColumnWidth(), 2 * margin + header + LinesPerColumn() * LineHeight()};
}

plat::ColorRef IconTablePage::GetBackground() const {
    return Appearance().GetThemeColors()[ThemeColors::windowBack].GetColor();
}

void IconTablePage::Paint(plat::DeviceContext& dc) {
    ThemeColors& colors = Appearance().GetThemeColors();
    const plat::ColorRef text = Appearance().IsDarkMode() ? colors[ThemeColors::windowText].GetColor()
                                                          : colors[ThemeColors::menuText].GetColor();
    const plat::ColorRef grey = colors[ThemeColors::grayText].GetColor();
    const int32_t margin = Scaled(10);
    const auto rows = plat::GetIconThemeTable();
    DrawLabel(dc, margin, margin,
              FormatString(u"%d pictures at 16, 24 and 32 pixels and disabled at 16; theme \"%hs\"",
                           int32_t(rows.size()), plat::IconStore::ThemeName().c_str()),
              text, true);
    const int32_t top = margin + Appearance().GetMetrics().lineHeight + Scaled(6);
    const int32_t textHeight = Appearance().GetMetrics().lineHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
        const plat::IconThemeRow& row = rows[i];
        int32_t x = margin + int32_t(i / size_t(LinesPerColumn())) * ColumnWidth();
        const int32_t y = top + int32_t(i % size_t(LinesPerColumn())) * LineHeight();
        // Centres the picture in the 32 pixel line, so a 16 pixel one starts 8 lower. The
        // one-image list exists only for this drawing and is destroyed with the icon. x advances
        // even when no icon loads, which keeps later pictures and text aligned.
        const auto draw = [&](uint32_t id, int32_t size) {
            if (const plat::HIcon icon = plat::IconStore::Load(id, size)) {
                const plat::HImageList list =
                    plat::ImageList_Create(size, size, plat::ILC_COLOR24 | plat::ILC_MASK, 1, 1);
                plat::ImageList_ReplaceIcon(list, -1, icon);
                plat::ImageList_Draw(list, 0, &dc, x, y + (32 - size) / 2, plat::ILD_TRANSPARENT);
                plat::ImageList_Destroy(list);
                plat::DestroyIcon(icon);
            }
            x += size + Scaled(6);
        };
        for (const int32_t size : kSizes) draw(row.id, size);
        // The disabled look: the theme's own for a named row, the toolkit's greying otherwise.
        uint32_t disabledId = 0;
        // Looks for a disabled id derived from this row's picture; if several match, the last
        // wins, and 0 means none.
        for (const uint32_t id : plat::IconStore::Ids()) {
            if (plat::IconStore::IsDisabledLook(id) && plat::IconStore::PictureOf(id) == row.id)
                disabledId = id;
        }
        if (disabledId) {
            draw(disabledId, 16);
        } else {
            // Leaves the empty slot as wide as a drawn one, so the text starts at the same x in
            // every row.
            x += 16 + Scaled(6);
        }
        const bool themed = plat::IconStore::FromTheme(row.id, 16);
        const std::u16string name =
            row.themeName[0] ? FormatString(u"%u  %hs%s", row.id, row.themeName, themed ? u"" : u" (drawn)")
                             : FormatString(u"%u  drawn: %hs", row.id, plat::IconShapeName(row.shape));
        // Centres the two text lines on the picture: at a line height of 14 they start (32 - 28) /
        // 2 = 2 pixels down.
        const int32_t textTop = y + (32 - 2 * textHeight) / 2;
        DrawLabel(dc, x, textTop, name, text);
        DrawLabel(dc, x, textTop + textHeight, row.meaning, grey);
    }
}

}  // namespace vuna::gallery
