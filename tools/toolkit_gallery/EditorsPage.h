#pragma once

#include <memory>

#include "GalleryPage.h"

namespace vuna::gallery {

class GalleryEditorList;

// The in-place editors of a tree-list as a user meets them: an edit open over a cell, a date
// picker over another, and a combo box with its list dropped, in a list with a few selected blocks
// of lines.
class EditorsPage : public GalleryPage {
public:
    EditorsPage();
    ~EditorsPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    // The dropped list is a window of its own over the page.
    bool CapturesScreen() const override { return true; }

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    std::unique_ptr<GalleryEditorList> m_list;
};

}  // namespace vuna::gallery
