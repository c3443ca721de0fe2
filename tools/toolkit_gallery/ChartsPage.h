#pragma once

#include <memory>
#include <vector>

#include "GalleryPage.h"
#include "toolkit/GraphicsView.h"

namespace vuna::gallery {

// The four chart kinds in chart windows, in light colours above and dark ones below: a time axis
// with a value box, columns with their values, grouped and stacked bars with legends.
class ChartsPage : public GalleryPage {
public:
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    void CreateCharts(plat::Hwnd hwnd);

    std::vector<std::unique_ptr<GraphicsView>> m_views;
};

}  // namespace vuna::gallery
