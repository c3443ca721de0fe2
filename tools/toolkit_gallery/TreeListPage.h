#pragma once

#include <memory>

#include "GalleryPage.h"

namespace vuna::gallery {

class GalleryTreeList;

// A tree-list of a million lines as a user meets it: header with a sort triangle, two panes with
// their separator, scroll bars with three kinds of marker, tree rows with expanders, check boxes
// and colour cells, scrolled horizontally.
class TreeListPage : public GalleryPage {
public:
    TreeListPage();
    ~TreeListPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    std::unique_ptr<GalleryTreeList> m_list;
};

}  // namespace vuna::gallery
