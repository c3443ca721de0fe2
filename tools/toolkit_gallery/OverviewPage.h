#pragma once

#include <memory>

#include "GalleryPage.h"

namespace vuna {
class CCustomCombobox;
class CTitleTip;
class GraphicsView;
}  // namespace vuna

namespace vuna::gallery {

class GalleryOverviewList;

// Every control of the toolkit together in one window: the appearance's colour swatches, a
// tree-list with selected lines and an edit open over a cell, the title tip over it, a chart and
// the combo box.
class OverviewPage : public GalleryPage {
public:
    OverviewPage();
    ~OverviewPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    // The title tip is a window of its own over the page.
    bool CapturesScreen() const override { return true; }

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    std::unique_ptr<GalleryOverviewList> m_list;
    std::unique_ptr<GraphicsView> m_chart;
    std::unique_ptr<CCustomCombobox> m_combo;
    std::unique_ptr<CTitleTip> m_tip;
};

}  // namespace vuna::gallery
