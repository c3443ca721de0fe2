#pragma once

#include "GalleryPage.h"
#include "platform/drawing/GdiHandle.h"
#include "toolkit/TreeListLayout.h"

namespace vuna::gallery {

// Rows painted the way a tree-list paints them, each into a row buffer of its own and copied to
// the page: a tree with every kind of cell, then log lines with colour runs. The light scheme on
// the left, the dark one on the right.
class CellsPage : public GalleryPage {
public:
    CellsPage();
    ~CellsPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    int32_t SideWidth() const;
    int32_t RowHeight() const;
    void PaintSide(plat::DeviceContext& dc, int32_t left, bool dark);
    int32_t PaintRow(plat::DeviceContext& dc, int32_t left, int32_t top, size_t row, bool logView);

    TreeListLayout m_tree;
    TreeListLayout m_log;
    plat::HFont m_logFont;
};

}  // namespace vuna::gallery
