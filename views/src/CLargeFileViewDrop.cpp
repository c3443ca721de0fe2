// The drop at the end of a drag onto the drop-target selector or onto another view.
#include "platform/core/Keys.h"
#include "platform/windows/Input.h"
#include "platform/windows/WindowFromPoint.h"
#include "toolkit/RedrawLock.h"
#include "views/CLargeFileView.h"
#include "views/DragTargetSelectorWnd.h"
#include "views/ViewHost.h"

namespace vuna {

void CLargeFileView::DropOnTarget(int32_t kind) {
    ViewHost* host = GetViewHost();
    const plat::Point screen = plat::GetCursorPos();
    const plat::Hwnd under = plat::WindowFromPoint(screen);
    CLargeFileView* target = ViewFromWindow(under);
    if (target == this) {
        target = nullptr;
    }
    if (!target && host && m_dragTargetSelector && m_dragTargetSelector->IsWindow() &&
        under == m_dragTargetSelector->GetHwnd()) {
        switch (m_dragTargetSelector->HoveredTargetId()) {
            case 0:
                target = host->SecondViewOf(this);
                break;
            case 2:
                target = host->SnippetViewOf(this, true);
                break;
            default:
                break;
        }
    }
    if (!target || target == this) {
        return;
    }
    const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0;
    // The global snippet view collects formatted text of its own: a snippet set written over it
    // would lose that text.
    const bool snippetView = target->GetRecentFile().get() &&
                             target->GetRecentFile().getType() == kTypeSnippets &&
                             !(host && host->IsGlobalSnippetView(target));
    switch (kind) {
        case eDrag_QuickHighlight:
            if (target != m_links.snippetView) {
                ApplyQuickSelectionAsFilter(target, shift);
            } else if (m_find.quickFind) {
                AddFindMatchesToSnippets(target, shift);
            }
            break;
        case eDrag_FindMatch:
            if (snippetView) AddFindMatchesToSnippets(target, shift);
            break;
        case eDrag_Bookmark:
            if (snippetView) AddBookmarksToSnippets(target, shift);
            break;
        case eDrag_Selected:
            if (snippetView) AddSelectionToSnippets(target, shift);
            break;
        default:
            break;
    }
}

void CLargeFileView::ApplyQuickSelectionAsFilter(CLargeFileView* target, bool shift) {
    if (!target || target == this || m_quickHighlightText.empty()) {
        return;
    }
    // The target is painted once, when the filter has started.
    RedrawLock lock;
    BeginRedrawLock(lock, target->GetHwnd(), true, false, false);
    if (target->GetContentState() == 1) {
        target->BackToOrigin();
    }
    if (shift) {
        target->m_dropFilterEntries.clear();
    }
    // Built like every filter entry, in the target file's own encoding, so that text outside
    // ASCII also matches in a single-byte file.
    target->m_dropFilterEntries.push_back(target->MakeFilterEntry(m_quickHighlightText, 0, true));
    target->m_find.filterNotifyWindow = GetHwnd();
    target->StartFilter(target->m_dropFilterEntries, false, nullptr);
    EndRedrawLock(lock);
}

}  // namespace vuna
