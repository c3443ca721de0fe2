/*
 * Keeps lists of equally sized pictures behind handles and paints them onto a device context.
 * Lists live in the table reached through ImageLists(), and a handle not found there gives a
 * failure value such as false, 0, -1 or CLR_NONE. Pictures enter through ImageList_ReplaceIcon,
 * which brings them to the list's size, and go out through ImageList_DrawEx, which crops and tints
 * a working copy before DeviceContextAccess::DrawMasked paints it.
 */
#include "platform/drawing/ImageList.h"

#include "DeviceContextAccess.h"
#include "GdiObjects.h"
#include "platform/core/SysColor.h"

namespace plat {

HImageList ImageList_Create(int32_t cx, int32_t cy, uint32_t flags, int32_t initial, int32_t) {
    if (cx <= 0 || cy <= 0) {
        return {};
    }
    auto data = std::make_shared<ImageListData>();
    data->size = {cx, cy};
    data->flags = flags;
    // This only sets capacity, so the image count still starts at 0; a negative hint counts as 0.
    data->images.reserve(size_t(std::max(initial, 0)));
    return ImageLists().Add(std::move(data));
}

bool ImageList_Destroy(HImageList list) { return ImageLists().Delete(list); }

int32_t ImageList_GetImageCount(HImageList list) {
    const auto data = ImageLists().Find(list);
    return data ? int32_t(data->images.size()) : 0;
}

bool ImageList_GetIconSize(HImageList list, int32_t* cx, int32_t* cy) {
    const auto data = ImageLists().Find(list);
    if (!data || !cx || !cy) {
        return false;
    }
    *cx = data->size.cx;
    *cy = data->size.cy;
    return true;
}

int32_t ImageList_ReplaceIcon(HImageList list, int32_t index, HIcon icon) {
    const auto data = ImageLists().Find(list);
    const auto picture = Icons().Find(icon);
    // An index of -1 asks to append. With 3 images stored, -1 adds one and returns 3, 0 to 2
    // replace, and 3 is refused.
    if (!data || !picture || index < -1 || index >= int32_t(data->images.size())) {
        return -1;
    }
    // Scaling ignores the aspect ratio, so a 32x16 icon is squeezed to fill a 16x16 list.
    QImage image = picture->image.size() == QSize(data->size.cx, data->size.cy)
                       ? picture->image.copy()
                       : picture->image.scaled(data->size.cx, data->size.cy);
    // The trip through RGB32 drops alpha, and the way back to ARGB32 sets it to 255.
    if (!(data->flags & ILC_MASK)) {
        // Without a mask the list has no transparent pixels.
        image = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    }
    if (index == -1) {
        data->images.push_back(std::move(image));
        return int32_t(data->images.size()) - 1;
    }
    data->images[size_t(index)] = std::move(image);
    return index;
}

ColorRef ImageList_SetBkColor(HImageList list, ColorRef color) {
    const auto data = ImageLists().Find(list);
    if (!data) {
        return CLR_NONE;
    }
    return std::exchange(data->bkColor, color);
}

ColorRef ImageList_GetBkColor(HImageList list) {
    const auto data = ImageLists().Find(list);
    return data ? data->bkColor : CLR_NONE;
}

bool ImageList_DrawEx(HImageList list, int32_t index, DeviceContext* dc, int32_t x, int32_t y, int32_t cx,
                      int32_t cy, ColorRef background, ColorRef foreground, uint32_t style) {
    const auto data = ImageLists().Find(list);
    if (!data || !dc || index < 0 || index >= int32_t(data->images.size())) {
        return false;
    }
    // QImage shares pixels until written to; scanLine() below detaches this copy, so tinting never
    // reaches the stored picture.
    QImage picture = data->images[size_t(index)];
    // An extent of zero or less means the full one, and nothing is scaled: cx 8 and cy 0 on a
    // 16x16 picture give its left 8x16 strip.
    if (cx > 0 || cy > 0) {
        picture = picture.copy(0, 0, cx > 0 ? cx : picture.width(), cy > 0 ? cy : picture.height());
    }
    const int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    if (blend && foreground != CLR_NONE) {
        const ColorRef fg = foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
        for (int row = 0; row < picture.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
            for (int col = 0; col < picture.width(); ++col) {
                const QRgb p = line[col];
                // At 25 percent, 200 mixed with 100 gives (200 * 75 + 100 * 25) / 100 = 175. Alpha
                // is carried over unchanged, so transparent pixels stay transparent.
                auto mix = [&](int a, int b) { return (a * (100 - blend) + b * blend) / 100; };
                line[col] = qRgba(mix(qRed(p), GetRValue(fg)), mix(qGreen(p), GetGValue(fg)),
                                  mix(qBlue(p), GetBValue(fg)), qAlpha(p));
            }
        }
    }
    ColorRef bk = background == CLR_DEFAULT ? data->bkColor : background;
    // Tested last so that the style overrides both an explicit background and the list's own.
    if (style & ILD_TRANSPARENT) {
        bk = CLR_NONE;
    }
    DeviceContextAccess::DrawMasked(*dc, x, y, picture, bk, uint32_t(index));
    return true;
}

bool ImageList_Draw(HImageList list, int32_t index, DeviceContext* dc, int32_t x, int32_t y, uint32_t style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

}  // namespace plat
