#pragma once

#include <vector>

#include "GalleryPage.h"

namespace vuna::gallery {

// Every image of the lists at 16 and 24 pixels and at the size the metrics chose, each line of
// normal images above the same line of disabled ones.
class IconsPage : public GalleryPage {
public:
    IconsPage();
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    static constexpr int32_t kColumns = 32;
    int32_t SectionHeight(int32_t size) const;
    int32_t CellSide(int32_t size) const;

    std::vector<int32_t> m_sizes;
    int32_t m_count = 0;
};

}  // namespace vuna::gallery
