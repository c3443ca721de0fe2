#pragma once

#include <memory>
#include <string>

#include "GalleryPage.h"

namespace vuna {
class CFileOrFolderSuggest;
}

namespace vuna::gallery {

// The program's own combo box for a path as a user meets it: a path typed into it, completed as
// far as the matches agree, with the popup of matching folders and files open below it. The page
// makes the folder it browses.
class ComboPage : public GalleryPage {
public:
    ComboPage();
    ~ComboPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    // The popup is a window of its own over the page.
    bool CapturesScreen() const override { return true; }

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    std::string m_folder;
    std::unique_ptr<CFileOrFolderSuggest> m_combo;
    std::unique_ptr<CFileOrFolderSuggest> m_disabled;
};

}  // namespace vuna::gallery
