// The drop-target selector of a press-and-hold drag from the log view.
#include "engine/VirtualLineFile.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFromPoint.h"
#include "views/CLargeFileView.h"
#include "views/DragTargetSelectorWnd.h"

namespace vuna {

namespace {

constexpr int32_t kIconFilterTarget = 10092;
constexpr int32_t kIconSnippetTarget = 10304;
// The ids are what DropOnTarget gets back from HoveredTargetId, where they are written as plain 0
// and 2, so a change here has to be made there too.
constexpr int32_t kTargetFilterView = 0;
constexpr int32_t kTargetSnippets = 2;

}  // namespace

// Lists the targets the selector offers for a kind of drag. Only a quick-highlight drag can have
// two: the filter needs a quick text and the snippets a quick find, the same conditions that the
// drop checks again. An unknown kind gives an empty list.
std::vector<DropTargetEntry> CLargeFileView::DropTargetsFor(int32_t kind) const {
    std::vector<DropTargetEntry> targets;
    const auto add = [&](int32_t id, int32_t icon, const char16_t* tip) {
        targets.push_back({id, icon, tip});
    };
    switch (kind) {
        case eDrag_QuickHighlight:
            if (!m_quickHighlightText.empty()) {
                add(kTargetFilterView, kIconFilterTarget,
                    u"Apply quick selection as filter in second view.\nPress shift to reset current filters "
                    u"(restart)");
            }
            if (m_find.quickFind) {
                add(kTargetSnippets, kIconSnippetTarget,
                    u"Add find matches to snippet view.\nPress additional shift to reset snippets before.");
            }
            break;
        case eDrag_FindMatch:
            add(kTargetSnippets, kIconSnippetTarget,
                u"Add find matches to snippet view\nPress additional shift to reset snippets before.");
            break;
        case eDrag_Bookmark:
            add(kTargetSnippets, kIconSnippetTarget,
                u"Add bookmarks to snippet view.\nPress additional shift to reset snippets before.");
            break;
        case eDrag_Selected:
            add(kTargetSnippets, kIconSnippetTarget,
                u"Add selection to snippet view.\nPress additional shift to reset snippets before.");
            break;
        default:
            break;
    }
    return targets;
}

// Takes screen coordinates. The targets are worked out on the first move of a drag and not again
// until the selector has been closed.
void CLargeFileView::TrackDropTarget(plat::Point screen) {
    if (!m_dragTargetSelector) {
        // Made once per drag, also when its window cannot be: the drag then goes on without it.
        m_dragTargetSelector = std::make_unique<DragTargetSelectorWnd>(DropTargetsFor(m_dragSourceKind));
        m_dragTargetSelector->Create(GetHwnd(), screen);
    }
    DragTargetSelectorWnd& selector = *m_dragTargetSelector;
    // The hover changes only while the selector is the window under the pointer, and HitTest gets
    // the point in the selector's own client coordinates.
    if (selector.IsWindow() && plat::WindowFromPoint(screen) == selector.GetHwnd()) {
        selector.HitTest(plat::ScreenToClient(selector.GetHwnd(), screen));
    }
}

// Does nothing when no selector was made. DropOnTarget reads the hovered target from the selector,
// so a drop has to be carried out before this call.
void CLargeFileView::CloseDragTargetSelector() {
    if (!m_dragTargetSelector) {
        return;
    }
    if (m_dragTargetSelector->IsWindow()) {
        // SendMessage returns only after the window has handled the close, so this is done before
        // the object behind the window is destroyed.
        plat::SendMessage(m_dragTargetSelector->GetHwnd(), plat::WM_CLOSE);
    }
    // An empty pointer is what makes TrackDropTarget build a new selector for the next drag.
    m_dragTargetSelector.reset();
}

}  // namespace vuna
