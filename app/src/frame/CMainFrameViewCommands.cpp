// The view commands: what the frame does with the active view for each command of the view.

#include "app/frame/CMainFrame.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewCommands.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

// What a view command does with the active view; the commands without a row come with the
// view's own operations and do nothing until then.
struct ViewAction {
    uint16_t id;
    void (*run)(CLargeFileView& view);
};

void SendToFocus(plat::MsgId msg, plat::WParam wParam) {
    if (const plat::Hwnd focus = plat::GetFocus()) plat::SendMessage(focus, msg, wParam, 0);
}

constexpr ViewAction kViewActions[] = {
    {57634, [](CLargeFileView&) { SendToFocus(ClipboardCopyMessageId(), 0); }},
    {32857, [](CLargeFileView&) { SendToFocus(ClipboardCopyMessageId(), 1); }},
    {32954, [](CLargeFileView& view) { view.ToggleDeltaBase(); }},
    {33080, [](CLargeFileView& view) { view.ToggleStopWatch(); }},
    {32932, [](CLargeFileView& view) { view.StopFilter(); }},
    {32876, [](CLargeFileView& view) { view.StopFind(); }},
    {33037, [](CLargeFileView& view) { view.SetHexMode(!view.IsHexMode()); }},
    {33033, [](CLargeFileView& view) { view.SetDeleteOnClose(!view.GetDeleteOnClose()); }},
    {33258, [](CLargeFileView& view) { plat::SendMessage(view.GetHwnd(), OpenNextMessageId(), 1, 0); }},
    {33259, [](CLargeFileView& view) { plat::SendMessage(view.GetHwnd(), OpenNextMessageId(), 0, 0); }},
};

constexpr uint32_t kSelectAll = 32842;
constexpr uint32_t kFollowTailAll = 32958;
constexpr uint32_t kWindowList = 32891;

}  // namespace

bool CMainFrame::ViewCommand(uint32_t id) {
    // Select all belongs to a focused view; elsewhere the key goes on to the later entries.
    if (id == kSelectAll && !GetActiveView(false)) return false;
    CFileView* fileView = GetActiveView(true);
    if (!fileView) return true;
    CLargeFileView* view = fileView->GetLogView();
    if (!view) return true;
    if (id == kWindowList) {
        OpenWindowList();
        return true;
    }
    if (id == kFollowTailAll) {
        // Views that follow already are left alone.
        for (CFileView* each : m_views)
            if (CLargeFileView* other = each->GetLogView(); other && !other->IsFollowingTail())
                other->ToggleFollowTail();
        return true;
    }
    // The view's own commands first, then what the frame does with the view.
    if (RunViewCommand(*view, int32_t(id))) return true;
    for (const ViewAction& action : kViewActions) {
        if (action.id == id) {
            action.run(*view);
            break;
        }
    }
    return true;
}

bool CMainFrame::ViewCommandHasWork(uint32_t id) {
    // Every view command reaches the view or the frame; the states disable those without work.
    (void)id;
    return true;
}

}  // namespace vuna
