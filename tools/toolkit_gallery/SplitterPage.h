#pragma once

#include <memory>

#include "GalleryPage.h"

namespace vuna::gallery {

class GallerySplitPane;
class GalleryVerticalSplit;
class GalleryHorizontalSplit;

// The program's splitter windows as a user meets them: a side-by-side split whose right pane is
// split again, one slot left without a window, and the left bar in the middle of a drag, driven by
// the mouse messages a hand would send, so that its ghost stands over the right panes.
class SplitterPage : public GalleryPage {
public:
    SplitterPage();
    ~SplitterPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    plat::Rect SplitArea() const;

    std::unique_ptr<GalleryVerticalSplit> m_outer;
    std::unique_ptr<GalleryHorizontalSplit> m_inner;
    std::unique_ptr<GallerySplitPane> m_log;
    std::unique_ptr<GallerySplitPane> m_matches;
};

}  // namespace vuna::gallery
