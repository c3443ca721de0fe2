#pragma once

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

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

// The counters of a one-line scroll in a 600 x 410 list of LINES lines and three columns: cells
// asked by the first paint, rows rendered, cells asked and rows copied by the step, the buffer pool,
// and the line in the last whole row after scrolling past the end. False on a bad argument.
bool PrintTreeListScroll(const std::vector<std::string_view>& arguments, std::FILE* out);

}  // namespace vuna::gallery
