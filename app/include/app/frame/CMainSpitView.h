#pragma once

#include "toolkit/CustomColorSplitter.h"

namespace vuna {

// The frame's client window: the views' dock frame above, the panes' dock frame below. The tab
// strips' requests (close, tool tip, context menu, double click) go on to the frame.
class CMainSpitView : public CCustomColorSplitter<CMainSpitView, false> {
    using Base = CCustomColorSplitter<CMainSpitView, false>;

public:
    CMainSpitView();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;
};

}  // namespace vuna
