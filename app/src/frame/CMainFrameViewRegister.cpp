// The frame's register of views: finding, activating, cloning and numbering views, the snippet
// views, and what goes to every view at once.

#include <algorithm>

#include "app/frame/CMainFrame.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DrawingObjects.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "views/CFileView.h"
#include "views/CFindMatchView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr int32_t kIconClone = 10085;
constexpr int32_t kGdiReleaseLimit = 5001;

std::u16string FileNameOf(std::u16string_view path) {
    const size_t slash = path.find_last_of(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Local names are case-sensitive here; only URLs (scheme and host) compare without case.
bool SamePath(std::u16string_view a, std::u16string_view b) {
    if (!FilePathString::isUrlPath(std::u16string(a)) || !FilePathString::isUrlPath(std::u16string(b)))
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

int32_t KindOf(const CFileView* view) {
    const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
    return entry.get() ? entry.getType() : CFileView::kTypeFile;
}

// 1 for the first view of a file, 2 for its first clone, ...
int32_t CloneNumberOf(const CFileView* view) {
    const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
    return entry.get() ? entry.getCurrentViewCount() + 1 : 1;
}

plat::MsgId Registered(const char16_t* name) { return plat::RegisterWindowMessage(name); }

void ReleaseBuffersOf(CFileView* view) {
    if (CLargeFileView* list = view->GetLogView();
        list && list->IsWindow() && !plat::IsWindowVisible(list->GetHwnd()))
        list->ReleasePaintBuffers();
    if (CFindMatchView* pane = view->GetFindMatchView();
        pane && pane->IsWindow() && !plat::IsWindowVisible(pane->GetHwnd()))
        pane->ReleasePaintBuffers();
}

}  // namespace

bool CMainFrame::SameViewPath(std::u16string_view a, std::u16string_view b) { return SamePath(a, b); }

void CMainFrame::RegisterViewId(CFileView* view) {
    if (VirtualLineFile* file = view->GetLogView()->GetLineFile()) m_idMap[file->GetId()] = view;
}

void CMainFrame::ForgetView(CFileView* view) {
    if (!view) return;
    std::erase(m_views, view);
    std::erase_if(m_windowToView, [view](const auto& entry) { return entry.second == view; });
    std::erase_if(m_idMap, [view](const auto& entry) { return entry.second == view; });
    std::erase(m_recentlyActive, view->GetHwnd());
    if (m_lastActiveWindow == view->GetHwnd()) m_lastActiveWindow = {};
    if (m_globalSnippetView == view) m_globalSnippetView = nullptr;
}

plat::Hwnd CMainFrame::GetActiveViewWindow(bool fallback) {
    CFileView* view = GetActiveView(fallback);
    return view ? view->GetHwnd() : plat::Hwnd{};
}

void CMainFrame::ActivateViewAtLine(plat::Hwnd viewWindow, int64_t line) {
    CFileView* view = ViewFromWindow(viewWindow);
    if (!view) return;
    ActivateView(view);
    if (line >= 0 && GetActiveView(false) == view)
        view->GetLogView()->SetCurrentLine(line, true, false, false);
}

void CMainFrame::ActivateViewById(const ViewId& id, int64_t line, bool goToEnd) {
    const auto it = m_idMap.find(id);
    if (it == m_idMap.end()) return;
    CFileView* view = it->second;
    ActivateView(view);
    if (line < 0) return;
    CLargeFileView* list = view->GetLogView();
    list->SetCurrentLine(line, true, false, false);
    if (goToEnd && list->GetEndLine() >= 0) list->EnsureLineVisible(list->GetEndLine(), 0);
}

void CMainFrame::ActivateNextView() {
    if (m_views.size() < 2) return;
    const auto it = std::find(m_views.begin(), m_views.end(), GetActiveView(true));
    const size_t next = it == m_views.end() ? 0 : (size_t(it - m_views.begin()) + 1) % m_views.size();
    ActivateView(m_views[next]);
}

void CMainFrame::ActivatePreviousView() {
    if (m_views.size() < 2) return;
    const auto it = std::find(m_views.begin(), m_views.end(), GetActiveView(false));
    const size_t index = it == m_views.end() ? 0 : size_t(it - m_views.begin());
    ActivateView(m_views[index == 0 ? m_views.size() - 1 : index - 1]);
}

int32_t CMainFrame::GetTabIndex(plat::Hwnd viewWindow) const {
    if (!viewWindow) return -1;
    const SimpleTabControl* strip = m_mainDockFrame.FindStripHoldingWindow(viewWindow);
    return strip ? strip->FindTab(viewWindow) : -1;
}

int32_t CMainFrame::IndexOfWindow(plat::Hwnd window) const {
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i]->GetHwnd() == window) return int32_t(i);
    for (size_t i = 0; i < m_paneWindows.size(); ++i)
        if (window && m_paneWindows[i] == window) return int32_t(i);
    return 0;
}

plat::Hwnd CMainFrame::GetFocusedPane() const {
    const plat::Hwnd focus = plat::GetFocus();
    if (!focus) return {};
    return std::find(m_paneWindows.begin(), m_paneWindows.end(), focus) != m_paneWindows.end() ? focus
                                                                                               : plat::Hwnd{};
}

void CMainFrame::SetPaneWindow(int32_t index, plat::Hwnd window) {
    if (index >= 0 && index < kPaneWindowCount) m_paneWindows[size_t(index)] = window;
}

plat::Hwnd CMainFrame::GetPaneWindow(int32_t index) const {
    return index >= 0 && index < kPaneWindowCount ? m_paneWindows[size_t(index)] : plat::Hwnd{};
}

CFileView* CMainFrame::FindViewByTypeAndName(const std::u16string& name, int32_t kind) const {
    for (const auto& [window, view] : m_windowToView) {
        if (KindOf(view) == kind && SamePath(view->GetLogView()->GetFilePath(), name)) return view;
    }
    return nullptr;
}

std::u16string CMainFrame::GetViewPathById(const ViewId& id) const {
    const auto it = m_idMap.find(id);
    return it == m_idMap.end() ? std::u16string() : it->second->GetLogView()->GetFilePath();
}

void CMainFrame::DockBeside(plat::Hwnd beside, plat::Hwnd window, const std::u16string& caption,
                            int32_t icon) {
    DockFrame* target = beside ? m_mainDockFrame.Split(eDockRight, 0.5, beside) : nullptr;
    if (!target) {
        // Nothing to stand beside: a new half right of the first leaf.
        std::vector<DockFrame*> leaves = m_mainDockFrame.CollectLeaves();
        DockFrame* first = leaves.front();
        target = first->GetStrip() ? first->Split(eDockRight, 0.5) : first;
        if (!target) target = first;
    }
    target->InsertTab(window, caption, {icon}, 0, true);
}

CFileView* CMainFrame::CloneView(CFileView* view) {
    if (!view) return nullptr;
    const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
    const int32_t kind = KindOf(view);
    // A snippet view belongs to its source, a socket's lines arrive once.
    if (!entry.get() || kind == CFileView::kTypeSnippets || kind == CFileView::kTypeSocket) return nullptr;
    const std::u16string path = view->GetLogView()->GetFilePath();
    int32_t highest = 0;
    for (const CFileView* other : m_views)
        if (KindOf(other) == kind && SamePath(other->GetLogView()->GetFilePath(), path))
            highest = std::max(highest, CloneNumberOf(other));
    // The clone has settings of its own, starting as the source's.
    CIRecentFileSetting copy(entry.get()->Clone(), true);
    copy.setCurrentViewCount(highest);
    CFileView* clone = OpenViewFromSetting(copy, false, false, false, false);
    if (!clone) return nullptr;
    DockBeside(view->GetHwnd(), clone->GetHwnd(), FileNameOf(path), kIconClone);
    clone->GetLogView()->UpdateTabText(true);
    return clone;
}

CFileView* CMainFrame::FindOrCloneView(CFileView* view) {
    if (!view) return nullptr;
    const std::u16string& path = view->GetLogView()->GetFilePath();
    for (CFileView* other : m_views)
        if (other->GetLogView()->GetFilePath() == path && CloneNumberOf(other) == 1) return other;
    return CloneView(view);
}

CFileView* CMainFrame::FindViewByName(CFileView* view, bool open) {
    if (!view) return nullptr;
    const int32_t kind = KindOf(view);
    if (kind != CFileView::kTypeFile && kind != CFileView::kTypeUrl) return nullptr;
    const std::u16string path = view->GetLogView()->GetFilePath();
    for (CFileView* other : m_views)
        if (KindOf(other) == CFileView::kTypeSnippets && other->GetLogView()->GetFilePath() == path)
            return other;
    if (!open) return nullptr;
    CIRecentFileSetting entry = FindRecentFileSetting(path, CFileView::kTypeSnippets);
    if (!entry.get()) return nullptr;
    CFileView* snippet = OpenViewFromSetting(entry, false, false, false, false);
    if (!snippet) return nullptr;
    view->GetLogView()->SetSnippetView(snippet->GetLogView());
    DockBeside(view->GetHwnd(), snippet->GetHwnd(), FileNameOf(path), CLargeFileView::kIconSnippetView);
    snippet->GetLogView()->UpdateTabText(true);
    ActivateView(view);
    return snippet;
}

CFileView* CMainFrame::GetGlobalSnippetView() {
    if (m_globalSnippetView) return m_globalSnippetView;
    const std::u16string path = FileSystem::getTempFileName(u".txt", true);
    if (path.empty()) return nullptr;
    CIRecentFileSetting entry = FindRecentFileSetting(path, CFileView::kTypeSnippets);
    if (!entry.get()) return nullptr;
    CFileView* active = GetActiveView(true);
    CFileView* view = OpenViewFromSetting(entry, false, false, false, false);
    if (!view) return nullptr;
    m_globalSnippetView = view;
    DockBeside(active ? active->GetHwnd() : plat::Hwnd{}, view->GetHwnd(), u"Global snippets",
               CLargeFileView::kIconSnippetView);
    return view;
}

bool CMainFrame::IsGlobalSnippetView(const CLargeFileView* view) {
    return view && m_globalSnippetView && m_globalSnippetView->GetLogView() == view;
}

void CMainFrame::RenumberClones(CFileView* closing) {
    if (!closing) return;
    const int32_t number = CloneNumberOf(closing);
    const std::u16string path = closing->GetLogView()->GetFilePath();
    for (CFileView* view : m_views) {
        if (view == closing || !SamePath(view->GetLogView()->GetFilePath(), path)) continue;
        const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
        // Views that share the closing view's settings share its number as well.
        if (!entry.get() || entry.get() == closing->GetLogView()->GetRecentFile().get()) continue;
        if (CloneNumberOf(view) > number) {
            CIRecentFileSetting(entry).setCurrentViewCount(entry.getCurrentViewCount() - 1);
            view->GetLogView()->UpdateTabText(true);
        }
    }
}

void CMainFrame::ReleaseHiddenPaintBuffers() {
    for (CFileView* view : m_views)
        if (view->IsWindow() && !plat::IsWindowVisible(view->GetHwnd())) ReleaseBuffersOf(view);
}

void CMainFrame::ReleasePaintBuffersOverLimit() {
    if (plat::GetLiveDrawingObjectCount() < size_t(kGdiReleaseLimit)) return;
    for (CFileView* view : m_views) ReleaseBuffersOf(view);
}

void CMainFrame::BroadcastReloadExtensions(bool flag) {
    static const plat::MsgId id = Registered(u"Vuna::ReloadExtensions");
    for (CFileView* view : m_views) plat::SendMessage(view->GetHwnd(), id, plat::WParam(flag), 0);
    for (const plat::Hwnd pane : m_paneWindows)
        if (pane) plat::SendMessage(pane, id, plat::WParam(flag), 0);
}

void CMainFrame::BroadcastChangeHighlights(const std::u16string& uid) {
    static const plat::MsgId id = Registered(u"Vuna::ChangeHighlights");
    for (CFileView* view : m_views)
        plat::SendMessage(view->GetLogView()->GetHwnd(), id, 0, plat::PackPointer<plat::LParam>(uid.c_str()));
}

void CMainFrame::BroadcastTimePatternTest(const char16_t* pattern) {
    static const plat::MsgId id = Registered(u"Vuna::TimePatternTest");
    for (CFileView* view : m_views)
        plat::SendMessage(view->GetLogView()->GetHwnd(), id, 0, plat::PackPointer<plat::LParam>(pattern));
}

}  // namespace vuna
