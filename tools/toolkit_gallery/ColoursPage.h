#pragma once

#include <memory>

#include "GalleryPage.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

// The 48 theme entries and the 58 palette entries as numbered swatches, the light scheme on the
// left and the dark one on the right, each on its own window background.
class ColoursPage : public GalleryPage {
public:
    ColoursPage();
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    int32_t SideWidth() const;
    void PaintSide(plat::DeviceContext& dc, int32_t left, const ThemeColors& colors, bool dark);

    std::unique_ptr<ThemeColors> m_light;
    std::unique_ptr<ThemeColors> m_dark;
};

}  // namespace vuna::gallery
