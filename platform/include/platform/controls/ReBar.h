#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/Window.h"

namespace plat {

// RB_INSERTBAND, RB_SETBANDINFO and RB_GETBANDINFO; fMask says which fields count.
struct ReBarBandInfo {
    uint32_t fMask = 0;   // RBBIM_*
    uint32_t fStyle = 0;  // RBBS_*
    const char16_t* lpText = nullptr;
    Hwnd hwndChild;
    int32_t cxMinChild = 0;
    int32_t cyMinChild = 0;
    int32_t cx = 0;
    uint32_t wID = 0;
    intptr_t lParam = 0;
};

// Bands of child windows (tool bars, the menu bar) in rows along the top of the parent. Each band
// holds a child window of the rebar (create the tool bars with the rebar as their parent); a band with
// RBBS_BREAK starts a new row, and the last band of a row takes the rest of its width. RB_INSERTBAND (index
// or -1, band), RB_DELETEBAND, RB_GETBANDCOUNT, RB_GETRECT, RB_GETROWCOUNT, RB_GETBARHEIGHT, RB_IDTOINDEX,
// RB_SHOWBAND, RB_SETBARINFO (accepted, no image list is drawn). The parent hears RBN_HEIGHTCHANGE when the
// bar's height changes.
class ReBar : public Window {
public:
    Hwnd Create(Hwnd parent, int32_t id, uint32_t style = 0);

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override;

private:
    struct Band {
        ReBarBandInfo info;
        std::u16string text;
    };

    // Places the children and sizes the bar itself to its rows.
    void Layout();
    int32_t HeaderWidth(const Band& band) const;
    void Paint();

    std::vector<Band> m_bands;
    std::vector<Rect> m_bandRects;
    int32_t m_height = 0;
    int32_t m_rows = 0;
    bool m_laying = false;
};

}  // namespace plat
