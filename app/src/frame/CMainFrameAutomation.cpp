#include <algorithm>

#include "app/frame/CMainFrame.h"
#include "app/frame/docking/DockMessages.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "automation/ScriptingEngine.h"
#include "views/CFileView.h"

namespace vuna {

CFileView* CMainFrame::AutomationOpenFile(const std::u16string& path) { return OpenFile(path); }

void CMainFrame::OpenInEditor(const std::u16string& path, int32_t line) {
    if (m_macroEngine) m_macroEngine->OpenInEditor(path, line);
}

int32_t CMainFrame::GetPaneIndex(plat::Hwnd viewWindow) const {
    const SimpleTabControl* strip = viewWindow ? m_mainDockFrame.FindStripHoldingWindow(viewWindow) : nullptr;
    if (!strip) return -1;
    const std::vector<DockFrame::PaneRect> panes = GetSortedPanes();
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i].strip == strip->GetHwnd()) return int32_t(i);
    return -1;
}

void CMainFrame::MoveView(CFileView* view, int32_t paneIndex, CFileView* target, uint32_t dockFlag,
                          int32_t tabIndex) {
    if (!view) return;
    const plat::Hwnd window = view->GetHwnd();
    SimpleTabControl* own = m_mainDockFrame.FindStripHoldingWindow(window);
    const std::vector<DockFrame::PaneRect> panes = GetSortedPanes();
    if (!own || panes.empty()) return;
    plat::Hwnd strip = panes[size_t(std::clamp<int32_t>(paneIndex, 0, int32_t(panes.size()) - 1))].strip;
    if (target) {
        if (const SimpleTabControl* holder = m_mainDockFrame.FindStripHoldingWindow(target->GetHwnd()))
            strip = holder->GetHwnd();
    }
    // A view alone in its pane can go neither into nor beside that pane: the pane would go with it.
    if (strip == own->GetHwnd() && own->GetTabCount() == 1) return;
    const TabItem* tab = own->GetTab(own->FindTab(window));
    if (!tab) return;
    const TabItem moved = *tab;
    RemoveFromDock(window);
    // The target strip stays; its leaf may have been lifted into the parent frame.
    DockFrame* leaf = m_mainDockFrame.FindLeafOfStrip(strip);
    if (!leaf) leaf = m_mainDockFrame.CollectLeaves().front();
    DockFrame* into = dockFlag == eDockIntoStrip ? leaf : leaf->Split(int32_t(dockFlag), 0.5);
    if (!into) into = leaf;
    into->InsertTab(window, moved.text, moved.images, dockFlag == eDockIntoStrip ? tabIndex : 0,
                    moved.closable);
    m_mainDockFrame.UpdateLayout(true);
    ActivateView(view);
}

}  // namespace vuna
