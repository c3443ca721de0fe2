#pragma once

#include <memory>

#include "GalleryPage.h"
#include "toolkit/SuggestControl.h"
#include "toolkit/SuggestEdit.h"

namespace vuna::gallery {

// A path field as the open dialog has it: a suggest edit with a part of a path typed and its
// popup open below, scrolled to the highlighted entry, which is selected; and a second field whose
// popup shows images.
class SuggestPage : public GalleryPage {
public:
    SuggestPage();
    ~SuggestPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    bool CapturesScreen() const override { return true; }

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    CSuggestEdit m_pathEdit;
    SuggestControl m_pathPopup;
    CSuggestEdit m_commandEdit;
    SuggestControl m_commandPopup;
};

}  // namespace vuna::gallery
