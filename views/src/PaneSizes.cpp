#include "views/PaneSizes.h"

#include "platform/core/MulDiv.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

void ScalePaneSizesForDpi(TreeListLayout& layout) {
    const ScreenDpi& dpi = AppearanceManager::GetInstance().GetScreenDpi();
    layout.scrollBarSize = plat::MulDiv(16, dpi.horizontal, 96);
    if (layout.splitBoxHeight > 0) {
        layout.splitBoxHeight = plat::MulDiv(12, dpi.vertical, 96);
    }
}

}  // namespace vuna
