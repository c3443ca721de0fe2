#include "app/frame/CMainSpitView.h"

#include "platform/MessageQueue.h"

namespace vuna {
namespace {

bool IsTabStripRequest(plat::MsgId msg) {
    static const plat::MsgId kRequests[] = {
        plat::RegisterWindowMessage(u"SimpleTabControl::CloseItemMessage"),
        plat::RegisterWindowMessage(u"SimpleTabControl::TooltipMessage"),
        plat::RegisterWindowMessage(u"SimpleTabControl::ContextMenuMessage"),
        plat::RegisterWindowMessage(u"SimpleTabControl::DblClkMessage"),
        plat::RegisterWindowMessage(u"CDockSplitterImpl::UpdateOrder"),
    };
    for (const plat::MsgId id : kRequests)
        if (msg == id) return true;
    return false;
}

}  // namespace

CMainSpitView::CMainSpitView() = default;

bool CMainSpitView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                         plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0 && IsTabStripRequest(msg)) {
        plat::SendMessage(plat::GetParent(hwnd), msg, wParam, lParam);
    }
    return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
