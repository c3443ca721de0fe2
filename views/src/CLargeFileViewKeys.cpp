// The keys of the log view and the wheel with Ctrl.
#include <algorithm>

#include "engine/VirtualLineFile.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/drawing/Painting.h"
#include "views/CLargeFileView.h"
#include "views/FrameNotification.h"
#include "views/ViewHost.h"

namespace vuna {

namespace {

// The state is negative while the key is held, because the high bit of the result marks a key that
// is down.
bool LiveKey(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

}  // namespace

void CLargeFileView::OnKeyDown(uint32_t key) {
    const bool shift = LiveKey(plat::VK_SHIFT);
    const bool ctrl = LiveKey(plat::VK_CONTROL);
    const bool alt = IsAltKeyDown();
    const int64_t current = std::max<int64_t>(CurrentLine(), 0);
    const int64_t paneIndex = ActivePaneIndex();
    TreeListPane* pane = paneIndex >= 0 ? &m_layout.panes[size_t(paneIndex)] : nullptr;
    const auto leaveTail = [this] {
        StopFollowTail();
        SetTriggersActive(false);
    };
    // An extension needs an anchor; without one it starts at the line the move leaves.
    const auto moveTo = [&](int64_t line, bool extend, bool withCtrl) {
        // The anchor is set once and then kept, so repeated Shift moves grow or shrink the same
        // range.
        if (extend && m_selectionAnchor < 0) {
            m_selectionAnchor = current;
        }
        const int64_t count = GetLineCount();
        SetCurrentLine(count <= 0 ? 0 : std::clamp<int64_t>(line, 0, count - 1), true, extend, withCtrl);
    };
    switch (key) {
        case plat::VK_TAB:
            if (ctrl) {
                if (ViewHost* host = GetViewHost()) host->ActivateNextView(shift);
            }
            break;
        case plat::VK_SPACE:
            ToggleLineSelection(current, shift, ctrl);
            break;
        case plat::VK_PRIOR:
        case plat::VK_NEXT: {
            leaveTail();
            const int64_t page = pane ? pane->visibleLines : 1;
            moveTo(key == plat::VK_PRIOR ? current - page : current + page, shift, ctrl);
            break;
        }
        case plat::VK_END:
            if (ctrl) {
                // FollowTail scrolls but does not move the focus line, so the move follows. Ctrl
                // is part of the command here and is not passed on, since SetCurrentLine would
                // take it as a selection.
                FollowTail();
                moveTo(GetLineCount() - 1, shift, false);
            } else {
                SetHorizontalOffset(2000000000);
            }
            break;
        case plat::VK_HOME:
            leaveTail();
            if (ctrl) {
                moveTo(0, shift, false);
            } else {
                SetHorizontalOffset(0);
            }
            break;
        case plat::VK_LEFT:
            SetHorizontalOffset(m_layout.hScrollPos - m_averageCharWidth);
            break;
        case plat::VK_RIGHT:
            SetHorizontalOffset(m_layout.hScrollPos + m_averageCharWidth);
            break;
        case plat::VK_UP:
        case plat::VK_DOWN: {
            const int64_t step = key == plat::VK_UP ? -1 : 1;
            leaveTail();
            // Alt changes the active pane instead of the line. leaveTail has run before, so it is
            // the pane being left that stops following. With two panes, Down in the second one
            // stays there.
            if (alt) {
                if (!m_layout.panes.empty()) {
                    m_layout.activePane = int32_t(std::clamp<int64_t>(m_layout.activePane + step, 0,
                                                                      int64_t(m_layout.panes.size()) - 1));
                    InvalidateAll();
                }
            } else if (m_lineFile && !m_lineFile->Selection().IsEmpty()) {
                moveTo(current + step, shift, ctrl);
            } else {
                // Ctrl scrolls the pane by one line along with the focus, which keeps the focus
                // line on the same row.
                if (ctrl && pane) {
                    SetTopLine(pane->topLine + step, int32_t(paneIndex));
                }
                moveTo(current + step, false, false);
            }
            break;
        }
        case 'A':
            if (ctrl) {
                SelectAll();
            }
            break;
        case plat::VK_DELETE:
            // Quick highlight text comes first: while there is any, Delete leaves the selected
            // lines alone.
            if (!m_quickHighlightText.empty()) {
                QuickFilterRemove();
            } else if (m_lineFile && !m_lineFile->Selection().IsEmpty()) {
                DeleteSelection();
            }
            break;
        case plat::VK_F11:
            InvalidateAll();
            // Paints at once instead of waiting for the next paint message.
            plat::UpdateWindow(GetHwnd());
            break;
        default:
            break;
    }
}

// Returns false when Ctrl is up or Shift is down as well, so the caller can treat the wheel as an
// ordinary scroll. A delta of zero is reported like a negative one.
bool CLargeFileView::OnCtrlMouseWheel(int32_t delta) {
    if (!LiveKey(plat::VK_CONTROL) || LiveKey(plat::VK_SHIFT)) {
        return false;
    }
    NotifyMainFrame(delta > 0 ? -2196 : -2195, GetHwnd());
    return true;
}

}  // namespace vuna
