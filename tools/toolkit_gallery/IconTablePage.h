#pragma once

#include "GalleryPage.h"

namespace vuna::gallery {

// The icon table of the window layer: one line per row with its picture at 16, 24 and 32 pixels,
// the disabled look at 16, the id, the theme name (or the shape the layer draws) and the meaning.
class IconTablePage : public GalleryPage {
public:
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    static constexpr int32_t kColumns = 2;
    int32_t LineHeight() const;
    int32_t ColumnWidth() const;
    int32_t LinesPerColumn() const;
};

}  // namespace vuna::gallery
