#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/SplitterImpl.h"

namespace vuna {

// The bar's fill: the splitter colour of the theme, its brush kept by the appearance manager.
plat::HBrush SplitterBarBrush();
// The bar width at the appearance manager's screen DPI: 4 pixels at 96 DPI.
int32_t SplitterBarWidth();
// Whether a message from a pane goes on to the splitter's parent (commands, notifications,
// owner-draw, scroll and control-colour messages).
bool IsPaneNotification(plat::MsgId msg);

// The program's splitter window over T (the final class): two panes side by side when vertical,
// stacked otherwise, the bar in the theme's splitter colour and DPI-scaled width, and always a
// ghost bar while dragging, the panes keeping their size until the drop. Classes deriving from it
// override ProcessWindowMessage and chain to this one; they replace operations of CSplitterImpl
// by declaring their own (see there).
template <class T, bool t_vertical>
class CCustomColorSplitter : public plat::Window, public CSplitterImpl<T> {
    using Impl = CSplitterImpl<T>;

public:
    static constexpr uint32_t kWindowStyle =
        plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;

    CCustomColorSplitter() : Impl(t_vertical) {}

    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text = {},
                      uint32_t style = kWindowStyle, uint32_t exStyle = 0, int32_t id = 0) {
        return plat::Window::Create(parent, rect, text, style, exStyle, id);
    }

    // The system's values first, then the program's: no bar edge, the DPI-scaled bar width, and
    // no full drag.
    void GetSystemSettings(bool update) {
        Impl::GetSystemSettings(false);
        this->m_barEdge = 0;
        this->m_barWidth = SplitterBarWidth();
        this->m_fullDrag = false;
        if (update) {
            this->Self()->UpdateSplitterLayout();
        }
    }

    void DrawSplitterBar(plat::DeviceContext& dc) {
        plat::Rect rect;
        if (this->GetSplitterBarRect(&rect)) {
            dc.FillRect(rect, SplitterBarBrush());
        }
    }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId != 0) {
            return false;
        }
        if (msg == SplitterSetPosMessage()) {
            this->Self()->SetSplitterPos(int32_t(intptr_t(wParam)), true);
            result = 0;
            return true;
        }
        switch (msg) {
            case plat::WM_ERASEBKGND:
                result = 1;
                return true;
            case plat::WM_SIZE:
                if (wParam != plat::SIZE_MINIMIZED) {
                    this->SetSplitterRect(nullptr, true);
                }
                return false;
            default:
                break;
        }
        if (Impl::ProcessSplitterMessage(hwnd, msg, wParam, lParam, result)) {
            return true;
        }
        if (IsPaneNotification(msg)) {
            result = plat::SendMessage(plat::GetParent(hwnd), msg, wParam, lParam);
            return true;
        }
        return false;
    }
};

}  // namespace vuna
