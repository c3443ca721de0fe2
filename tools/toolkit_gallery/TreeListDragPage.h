#pragma once

#include <memory>

#include "GalleryPage.h"

namespace vuna::gallery {

class DragDemoList;

// A tree-list in the middle of two drags, driven by the mouse messages a user's hand would send:
// the split box has made a second pane, and the divider of the first column is being dragged, so
// the ghost bar stands over the header at the pointer.
class TreeListDragPage : public GalleryPage {
public:
    TreeListDragPage();
    ~TreeListDragPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    std::unique_ptr<DragDemoList> m_list;
};

}  // namespace vuna::gallery
