#pragma once

#include <memory>

#include "FindFilesSample.h"
#include "GalleryPage.h"
#include "toolkit/ProgressDlg.h"
#include "toolkit/TitleTip.h"

namespace vuna::gallery {

// Real dialogs over the page: the find-in-files layout at its design size and at a larger one,
// a balloon tip pointing up at an edit of the first and one pointing down into the second, and
// the progress dialog with a marquee bar.
class DialogsPage : public GalleryPage {
public:
    DialogsPage();
    ~DialogsPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    bool CapturesScreen() const override { return true; }

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    // Page coordinates.
    plat::Rect SmallDialogRect() const;
    plat::Rect LargeDialogRect() const;
    plat::Point ProgressOrigin() const;

    std::unique_ptr<FindFilesSample> m_small;
    std::unique_ptr<FindFilesSample> m_large;
    std::unique_ptr<CTitleTip> m_secondTip;
    // The progress dialog disables its parent: a hidden window of its own plays the operation's.
    plat::Window m_progressOwner;
    std::unique_ptr<CProgressDlg> m_progress;
};

}  // namespace vuna::gallery
