// The arrangements of the views, the order of the views after the tabs moved, and the dock
// layouts stored between runs with the files that were open.

#include <algorithm>
#include <set>

#include "app/frame/CMainFrame.h"
#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockMessages.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "orvik/DebugMessenger.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Arranges the view windows in the main dock frame and keeps the arrangement between runs.
// Arranging and restoring both detach the tabs, collapse the frame and then build the tree anew. A
// stored layout names a view by its index in m_views, so the files have to be reopened in the
// order in which they were saved; output panes are named by their fixed number instead.
// SaveOpenedFiles writes the files and layouts, and OpenStartupFiles reads them back.
enum ArrangeCommand : uint32_t {
    kArrangeGrid = 32990,
    kArrangeSingleTab = 32991,
    kArrangeVerticalTiles = 32992,
    kArrangeHorizontalTiles = 32993,
    kArrangeLeftAndGrid = 32996,
    kArrangeTopAndGrid = 32997,
    kArrangeLeftAndTabbed = 33181,
    kArrangeTopAndTabbed = 33182,
};

struct PaneEntry {
    const char16_t* caption;
    int32_t icon;
};

// Indexed by the pane number that GetPaneWindow takes and a stored output layout holds, so moving
// an entry would give panes the wrong caption and icon.
constexpr PaneEntry kPaneTable[CMainFrame::kPaneWindowCount] = {
    {u"Find", 10094},         {u"Find in files", 10333}, {u"Macro", 10185},       {u"Output", 10240},
    {u"Line content", 10138}, {u"Values", 10237},        {u"Graphics I", 10337},  {u"Graphics II", 10337},
    {u"Graphics III", 10337}, {u"Graphics IV", 10337},   {u"Graphics V", 10337},  {u"Graphics VI", 10337},
    {u"Graphics VII", 10337}, {u"Graphics VIII", 10337}, {u"Graphics IX", 10337}, {u"Graphics X", 10337},
};

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
std::u16string FileNameOf(std::u16string_view path) {
    const size_t slash = path.find_last_of(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// The pointer shape for as long as the scope lasts.
class CursorScope {
public:
    // SetCursor returns the cursor shown before, which the destructor puts back.
    explicit CursorScope(uint32_t id) : m_previous(plat::SetCursor(plat::LoadCursor(id))) {}
    ~CursorScope() { plat::SetCursor(m_previous); }
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

private:
    plat::HCursor m_previous;
};

// The keyboard focus goes back where it was when the scope ends.
class FocusScope {
public:
    FocusScope() : m_focus(plat::GetFocus()) {}
    // The focus stays where the caller puts it.
    void Cancel() { m_focus = {}; }
    ~FocusScope() {
        // The remembered window may be gone by now, and a window that already has the focus is
        // left alone.
        if (m_focus && plat::IsWindow(m_focus) && plat::GetFocus() != m_focus) plat::SetFocus(m_focus);
    }
    FocusScope(const FocusScope&) = delete;
    FocusScope& operator=(const FocusScope&) = delete;

private:
    plat::Hwnd m_focus;
};

// Splitter positions count in ten-thousandths, so 2500 gives 0.25. Values outside the range end at
// 0 or 1.
double ProportionOf(int32_t proportional) { return std::clamp(proportional / 10000.0, 0.0, 1.0); }

}  // namespace

plat::LResult CMainFrame::OnMapArrangeViews(MapCall& call) {
    call.handled = OnArrangeViews(call.CommandId());
    return 0;
}

// The window comes in lParam, and wParam holds the address of the string to fill.
plat::LResult CMainFrame::OnTabTooltipMessage(MapCall& call) {
    // The text of any other window stays as its strip left it.
    auto* text = plat::UnpackPointer<std::u16string>(call.wParam);
    const auto it = m_windowToView.find(plat::Hwnd::FromParam(uintptr_t(call.lParam)).Value());
    if (text && it != m_windowToView.end()) *text = it->second->GetLogView()->GetFileInfoText();
    return 0;
}

// Returns true for each id of ArrangeCommand, even when nothing is moved, and false for other ids,
// which OnMapArrangeViews passes on as not handled.
bool CMainFrame::OnArrangeViews(uint32_t id) {
    switch (id) {
        case kArrangeGrid:
        case kArrangeSingleTab:
        case kArrangeVerticalTiles:
        case kArrangeHorizontalTiles:
        case kArrangeLeftAndGrid:
        case kArrangeTopAndGrid:
        case kArrangeLeftAndTabbed:
        case kArrangeTopAndTabbed:
            break;
        default:
            return false;
    }
    if (m_views.size() < 2) return true;
    const bool oneAside = id == kArrangeLeftAndGrid || id == kArrangeTopAndGrid ||
                          id == kArrangeLeftAndTabbed || id == kArrangeTopAndTabbed;
    CFileView* active = nullptr;
    if (oneAside) {
        // The view that was active last is preferred, as the focus may have left the views when
        // the command arrives.
        active = plat::IsWindow(m_lastActiveWindow) ? ViewFromWindow(m_lastActiveWindow) : nullptr;
        if (!active) active = GetActiveView(true);
        // Without a view that was active the layout stays as it is.
        if (!active) return true;
        // At the front of m_views the active view becomes windows.front(), which gets the left or
        // top part below. The others keep their order: A, B, C with C active become C, A, B.
        std::erase(m_views, active);
        m_views.insert(m_views.begin(), active);
    } else {
        active = GetActiveView(id == kArrangeVerticalTiles || id == kArrangeHorizontalTiles);
    }
    std::vector<plat::Hwnd> windows;
    for (CFileView* view : m_views) windows.push_back(view->GetHwnd());

    // These three end in reverse order: the redraw lock goes first, then the focus returns, and
    // the wait cursor is replaced last.
    CursorScope wait(plat::IDC_WAIT);
    FocusScope focus;
    RedrawLock lock;
    BeginRedrawLock(lock, m_mainDockFrame.GetHwnd(), true, false, true);
    // The tabs are detached before the tree collapses, so that no view window is lost with the
    // frames that Collapse removes.
    m_mainDockFrame.DetachAllTabs(GetHwnd());
    m_mainDockFrame.Collapse();

    DockFrame& root = m_mainDockFrame;
    switch (id) {
        case kArrangeSingleTab:
            for (size_t i = 0; i < windows.size(); ++i) root.InsertTab(windows[i], u"", {}, int32_t(i), true);
            break;
        case kArrangeGrid:
            root.ArrangeViewsInGrid(windows);
            break;
        case kArrangeVerticalTiles:
        case kArrangeHorizontalTiles:
            root.ArrangeViews(windows, id == kArrangeHorizontalTiles, true);
            break;
        default: {
            const bool left = id == kArrangeLeftAndGrid || id == kArrangeLeftAndTabbed;
            // Split returns the new right or bottom part; the first child is then the left or top
            // one and takes the active view.
            DockFrame* rest = root.Split(left ? eDockRight : eDockBottom, 0.5);
            if (!rest || !root.GetFirstChild()) break;
            root.GetFirstChild()->InsertTab(windows.front(), u"", {}, 0, true);
            const std::vector<plat::Hwnd> others(windows.begin() + 1, windows.end());
            if (id == kArrangeLeftAndGrid || id == kArrangeTopAndGrid) {
                rest->ArrangeViewsInGrid(others);
            } else {
                for (const plat::Hwnd window : others) rest->InsertTab(window, u"", {}, 0, true);
            }
            break;
        }
    }
    // Tabs were inserted above with an empty caption, which UpdateTabText fills in.
    for (CFileView* view : m_views) {
        view->GetLogView()->RestoreFileState();
        view->GetLogView()->UpdateTabText(true);
    }
    if (active) {
        // The first child is tried first. When there is none, or it does not hold the active view,
        // the strip with that window is looked up in the whole tree and its tab selected.
        if (!(root.GetFirstChild() && root.GetFirstChild()->ActivateWindow(active->GetHwnd(), true))) {
            if (SimpleTabControl* strip = root.FindStripHoldingWindow(active->GetHwnd()))
                strip->SelectTab(strip->FindTab(active->GetHwnd()));
        }
    }
    if (oneAside) {
        // Here the focus belongs to the view set aside, so the scope must not return it to the
        // earlier window.
        focus.Cancel();
        plat::SetFocus(active->GetLogView()->GetHwnd());
    }
    return true;
}

// Brings m_views into the order of the tabs on the screen, which the layout indices and the
// arrange commands go by. The list is replaced only at the end, so each early return leaves it as
// it was.
void CMainFrame::OnUpdateDockOrder() {
    std::vector<DockFrame::TabPosition> positions;
    m_mainDockFrame.CollectTabPositions(positions);
    // The counts differ while views are detached, for example; sorting then would drop views from
    // the list.
    if (positions.size() != m_views.size()) return;
    std::vector<CFileView*> sorted;
    for (const DockFrame::TabPosition& position : positions) {
        const auto it = m_windowToView.find(position.window.Value());
        // A tab that is no view leaves the list as it is rather than with a hole in it.
        if (it == m_windowToView.end()) return;
        sorted.push_back(it->second);
    }
    Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelDebug, u"Sorting clients ... ");
    // Indices are sorted because positions and sorted run in parallel. Tabs with top and left of
    // (0, 100), (0, 0) and (300, 0) give the order 1, 0, 2.
    std::vector<size_t> order(positions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (positions[a].top != positions[b].top) return positions[a].top < positions[b].top;
        return positions[a].left < positions[b].left;
    });
    m_views.clear();
    for (const size_t i : order) m_views.push_back(sorted[i]);
}

// Sorts by the top edge and then by the left one, the same order that OnUpdateDockOrder gives the
// views.
std::vector<DockFrame::PaneRect> CMainFrame::GetSortedPanes() const {
    std::vector<DockFrame::PaneRect> panes = m_mainDockFrame.CollectPaneRects();
    std::stable_sort(panes.begin(), panes.end(),
                     [](const DockFrame::PaneRect& a, const DockFrame::PaneRect& b) {
                         if (a.rect.top != b.rect.top) return a.rect.top < b.rect.top;
                         return a.rect.left < b.rect.left;
                     });
    return panes;
}

int32_t CMainFrame::GetPaneCount() { return int32_t(m_mainDockFrame.CollectLeaves().size()); }

// Copies the tree of dock frames into nodes and has the free function of the same name turn them
// into text. The call needs the namespace in front, as the member hides that function.
std::u16string CMainFrame::FormatDockLayout(const DockFrame& root) const {
    // A lambda cannot name itself, so it receives itself as the first argument for the recursion.
    const auto build = [this](const auto& self, const DockFrame& frame, DockLayoutNode& node) -> void {
        if (!frame.IsLeaf()) {
            node.vertical = frame.GetVerticalSplitter() != nullptr;
            node.ratio = node.vertical ? ProportionOf(frame.GetVerticalSplitter()->GetProportionalPos())
                                       : ProportionOf(frame.GetHorizontalSplitter()->GetProportionalPos());
            node.first = std::make_unique<DockLayoutNode>();
            node.second = std::make_unique<DockLayoutNode>();
            self(self, *frame.GetFirstChild(), *node.first);
            self(self, *frame.GetSecondChild(), *node.second);
            return;
        }
        if (const SimpleTabControl* strip = frame.GetStrip()) {
            // Tabs are stored by index because window handles mean nothing in the next run.
            for (const TabItem& tab : strip->GetTabs()) node.tabs.push_back(IndexOfWindow(tab.window));
            node.active = strip->GetActiveIndex();
        }
    };
    DockLayoutNode node;
    build(build, root, node);
    return vuna::FormatDockLayout(node);
}

// Rebuilds the frame from the node, parent before children. The views flag decides what an index
// means: a place in m_views, or a pane number below kPaneWindowCount.
void CMainFrame::RestoreLayoutNode(DockFrame& frame, const DockLayoutNode& node, bool views) {
    if (node.IsSplit()) {
        frame.CreateSplit(node.vertical, node.ratio);
        // The split may not have come about, and then there are no children to go down to. Views
        // below this node get their tab later from RestoreViewLayout.
        if (frame.IsLeaf()) return;
        RestoreLayoutNode(*frame.GetFirstChild(), *node.first, views);
        RestoreLayoutNode(*frame.GetSecondChild(), *node.second, views);
        return;
    }
    // Counts only the tabs inserted, so a skipped index leaves no gap: with two views, the indices
    // 0, 7, 1 go to the positions 0 and 1.
    int32_t position = 0;
    for (const int32_t index : node.tabs) {
        if (views) {
            if (index < 0 || size_t(index) >= m_views.size()) continue;
            CFileView* view = m_views[size_t(index)];
            frame.InsertTab(view->GetHwnd(), FileNameOf(view->GetLogView()->GetFilePath()), {}, position++,
                            true);
            view->GetLogView()->RestoreFileState();
            view->GetLogView()->UpdateTabText(true);
        } else {
            const plat::Hwnd pane = GetPaneWindow(index);
            if (!plat::IsWindow(pane)) continue;
            const PaneEntry& entry = kPaneTable[size_t(index)];
            frame.InsertTab(pane, entry.caption,
                            {AppearanceManager::GetInstance().GetImageIndex(uint32_t(entry.icon))},
                            position++, false);
        }
    }
    if (SimpleTabControl* strip = frame.GetStrip();
        strip && node.active >= 0 && node.active < strip->GetTabCount())
        strip->SelectTab(node.active);
}

void CMainFrame::RestoreViewLayout(DockFrame& root, const DockLayoutNode& node) {
    RedrawLock lock;
    BeginRedrawLock(lock, root.GetHwnd(), true, false, true);
    root.DetachAllTabs(GetHwnd());
    root.Collapse();
    RestoreLayoutNode(root, node, true);
    // Views the layout does not name still get a tab.
    for (CFileView* view : m_views) {
        if (root.ContainsWindow(view->GetHwnd())) continue;
        root.InsertTab(view->GetHwnd(), FileNameOf(view->GetLogView()->GetFilePath()), {}, -1, true);
        view->GetLogView()->RestoreFileState();
        view->GetLogView()->UpdateTabText(true);
    }
}

// Unlike RestoreViewLayout this adds no window that the layout leaves out, so OpenStartupFiles
// asks OutputLayoutFits first.
void CMainFrame::RestorePaneLayout(DockFrame& root, const DockLayoutNode& node) {
    RedrawLock lock;
    BeginRedrawLock(lock, root.GetHwnd(), true, false, true);
    root.DetachAllTabs(GetHwnd());
    root.Collapse();
    RestoreLayoutNode(root, node, false);
}

void CMainFrame::SaveOpenedFiles() {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return;
    recent->ClearOpenedFileView();
    for (CFileView* view : m_views) {
        CLargeFileView* list = view->GetLogView();
        const CIRecentFileSetting& entry = list->GetRecentFile();
        const bool inSession = entry.get() && !std::u16string(entry.getSessionPath()).empty();
        // A file that is deleted when its view closes cannot be reopened, so it is left out unless
        // it belongs to a session. The layout still counts its tab, so the stored count no longer
        // matches and the next start does not apply the layout.
        if (list->GetDeleteOnClose() && !inSession) continue;
        CIOpenedFile file(recent->AddNewOpenedFileView(), false);
        if (!file.get()) continue;
        file.setFilePath(list->GetFilePath().c_str());
        file.setViewCount(entry.get() ? entry.getCurrentViewCount() : 0);
        file.setType(entry.get() ? entry.getType() : CFileView::kTypeFile);
    }
    // The indices in this text refer to m_views as just written, so the file list and the layout
    // have to be saved together.
    recent->SetRecentLayout(FormatDockLayout(m_mainDockFrame).c_str());
    recent->SetRecentOutputLayout(FormatDockLayout(m_outputDockFrame).c_str());
    recent->SetMainSplitterPos(ProportionOf(m_splitter.GetProportionalPos()));
    SaveDriveFolders();
}

void CMainFrame::OpenStartupFiles() {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (recent) recent->ClearOpenedFiles();
    // Named files, "/noreopen" and a macro run leave the last run's files closed.
    if (!recent || !m_commandLine.files.empty() || !m_commandLine.reopen || !m_commandLine.macros.empty()) {
        OpenPatternFiles(m_commandLine.files, m_commandLine.recursive);
        return;
    }
    // Taken before any file opens, to be compared below with the number of views the layout names.
    const uint64_t stored = recent->GetOpenedFileViewCount();
    if (recent->GetReloadOpenFiles() || recent->GetReloadOpenFilesOnce()) {
        // Files opened from a session come back with their session; the others one by one, in
        // their stored order, so that the stored layout finds them.
        std::vector<std::pair<std::u16string, int32_t>> files;
        // The entries are copied out first, so that nothing done while a file opens can disturb
        // the walk through the stored list.
        for (uint64_t i = 0; i < stored; ++i) {
            const CIOpenedFile file(recent->GetOpenedFileViewAt(i), false);
            if (!file.get() || file.getType() == CFileView::kTypeSnippets) continue;
            files.emplace_back(file.getFilePath(), file.getType());
        }
        // A remote file that cannot be loaded stays closed; all of them are named in one message.
        std::vector<std::u16string> remoteFailures;
        // The assignment yields the member itself, and target is bound to it. The destructor thus
        // sets m_remoteOpenFailures to null even when an exception leaves the block, and the
        // member never points to a vector that is gone.
        struct CollectFailures {
            std::vector<std::u16string>*& target;
            ~CollectFailures() { target = nullptr; }
        } const collect{m_remoteOpenFailures = &remoteFailures};
        int32_t opened = 0;
        std::set<std::u16string> sessions;
        for (const auto& [path, type] : files) {
            CIRecentFileSetting entry = FindRecentFileSetting(path, type);
            if (entry.get() && !std::u16string(entry.getSessionPath()).empty()) {
                // Several files of one session add its path only once, and the session itself is
                // opened after the loop.
                sessions.insert(entry.getSessionPath());
                continue;
            }
            OpenFile(path, type, false);
            // Repaints the frame at once after the 10th, 20th and each further tenth file, so that
            // a long start shows progress.
            if (++opened % 10 == 0)
                plat::RedrawWindow(GetHwnd(), nullptr, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
        }
        // Each session once, as a start-up open: it closes no other view.
        for (const std::u16string& session : sessions) OpenSession(session, false);
        // Reset before the message is shown, so that a file opened while it is up no longer adds
        // to the list.
        m_remoteOpenFailures = nullptr;
        ShowRemoteOpenFailures(remoteFailures);
    }

    // The layout is applied only if it names as many different views as files were stored. With
    // three stored files, indices 0, 1 and 2 must all occur and fit the open views; otherwise an
    // index could stand for another file than when it was saved.
    DockLayoutNode layout;
    std::set<int32_t> indices;
    if (stored > 0 &&
        ParseDockLayout(std::u16string(recent->GetRecentLayout()), layout, int32_t(m_views.size())) &&
        layout.CollectIndices(indices) && indices.size() == stored) {
        RestoreViewLayout(m_mainDockFrame, layout);
    }
    DockLayoutNode panes;
    indices.clear();
    const std::u16string paneText = recent->GetRecentOutputLayout();
    if (!paneText.empty() && ParseDockLayout(paneText, panes, kPaneWindowCount) && OutputLayoutFits(panes)) {
        RestorePaneLayout(m_outputDockFrame, panes);
    }
    // The one-time request is used up here, so the next start goes by the lasting setting again.
    recent->SetReloadOpenFilesOnce(false);
    OpenPatternFiles(m_commandLine.files, m_commandLine.recursive);
}

}  // namespace vuna
