#include <cstdio>

#include "ViewFrame.h"
#include "orvik/TextConvert.h"
#include "toolkit/TitleTip.h"
#include "views/CLargeFileView.h"

namespace vuna::viewwindow {

void ViewFrame::CreateTips() { CreateTitleTip(GetHwnd()); }

void ViewFrame::DestroyTips() { DestroyTitleTip(); }

void ViewFrame::ShowHoverPopup(CLargeFileView* view, int64_t line, const std::u16string& text, int64_t connection) {
    std::printf("hover-popup %lld %s\n", static_cast<long long>(line + 1), Orvik::toUtf8(text).c_str());
    std::fflush(stdout);
    if (!view || connection != 0) {
        return;
    }
    // Beside the row, right of the pointer, as a plain rectangle.
    const plat::Rect row = view->GetLineRect(line, -1);
    const plat::Point at{view->GetLayout().clientRect.left + 24, row.bottom};
    ShowTitleTip(&at, false, view->GetHwnd(), text, u"", -1, CTitleTip::kRectangle);
}

void ViewFrame::HideHoverPopup() { HideTitleTip(); }

}  // namespace vuna::viewwindow
