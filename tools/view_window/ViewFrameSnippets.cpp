// The views the log view asks the frame for: its snippet view, the global snippet view and a
// second view of its file, each a further per-file window under a tab of its own.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ViewFrame.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewMessages.h"

namespace vuna::viewwindow {

// The index in m_fileViews doubles as the tab number. That holds only while every opener appends
// to m_fileViews and to m_tabs together and in the same order. A null view gives -1 even if some
// file view has no log view yet.
int64_t ViewFrame::TabOfView(const CLargeFileView* view) const {
    for (size_t i = 0; i < m_fileViews.size(); ++i) {
        if (view && m_fileViews[i]->GetLogView() == view) return int64_t(i);
    }
    return -1;
}

// Common last step of the snippet, global snippet and second views. Nothing is registered until
// the window exists, so a null result leaves the tab row and m_fileViews as they were; the reason
// goes to standard error.
CFileView* ViewFrame::OpenExtraView(const std::u16string& path, CIRecentFileSetting entry, size_t besideTab) {
    if (!entry.get()) {
        return nullptr;
    }
    CFileView* fileView = nullptr;
    try {
        fileView = new CFileView(path, nullptr, entry, false, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "view_window: cannot open %s: %s\n", Orvik::toUtf8(path).c_str(), e.what());
        return nullptr;
    }
    if (!fileView->Create(m_tabs.GetHwnd(), {0, 0, 10, 10})) {
        // A file view normally goes away with its window; here no window was made, so it has to be
        // deleted by hand.
        delete fileView;
        std::fprintf(stderr, "view_window: the window of %s could not be made\n",
                     Orvik::toUtf8(path).c_str());
        return nullptr;
    }
    // The list entry and the tab are added as a pair, which keeps TabOfView right. Both precede
    // InitializeContent, so a lookup of this view's tab already succeeds while its content is
    // being set up.
    m_fileViews.push_back(fileView);
    const size_t tab = m_tabs.Add(fileView->GetHwnd());
    fileView->InitializeContent();
    m_tabs.ShowPair(besideTab, tab);
    if (m_options.printStatus) {
        std::printf("tab %zu opened: %s\n", tab + 1, Orvik::toUtf8(path).c_str());
        std::fflush(stdout);
    }
    return fileView;
}

// Only views of type file or URL get a snippet view, so a snippet view cannot have one of its own.
// An existing link is returned whatever create says; with create false the call is a pure query
// and opens nothing.
CLargeFileView* ViewFrame::SnippetViewOf(CLargeFileView* view, bool create) {
    const int64_t tab = TabOfView(view);
    const CIRecentFileSetting& source = view ? view->GetRecentFile() : CIRecentFileSetting();
    if (tab < 0 || !source.get() ||
        (source.getType() != CFileView::kTypeFile && source.getType() != CFileView::kTypeUrl)) {
        return nullptr;
    }
    if (CLargeFileView* linked = view->GetSnippetView()) {
        return linked;
    }
    if (!create) {
        return nullptr;
    }
    // An entry of its own: the source's entry keeps its type.
    ::RecentSettings* recent = m_root.getRecentSettings().get();
    CIRecentFileSetting entry(recent ? recent->AddNewRecentFileSetting() : nullptr, false);
    if (!entry.get()) {
        return nullptr;
    }
    const std::u16string path = view->GetFilePath();
    // The entry is filled in before OpenExtraView because the file view's constructor receives it,
    // type included.
    entry.setFilePath(path.c_str());
    entry.setCurrentPath(path.c_str());
    entry.setType(CFileView::kTypeSnippets);
    CFileView* snippet = OpenExtraView(path, entry, size_t(tab));
    if (!snippet) {
        return nullptr;
    }
    // This link is what makes the next call return the same view instead of opening another tab.
    view->SetSnippetView(snippet->GetLogView());
    snippet->GetLogView()->UpdateTabText(true);
    return snippet->GetLogView();
}

// Opened on first use beside the active tab and kept in m_globalSnippets, so later calls return
// the same view. The member is set only after success, so a failed attempt is tried again with a
// new temporary name.
CLargeFileView* ViewFrame::GlobalSnippetTarget() {
    if (m_globalSnippets) {
        return m_globalSnippets->GetLogView();
    }
    const std::u16string path = FileSystem::getTempFileName(u".txt", false);
    ::RecentSettings* recent = m_root.getRecentSettings().get();
    CIRecentFileSetting entry(recent ? recent->AddNewRecentFileSetting() : nullptr, false);
    if (path.empty() || !entry.get()) {
        return nullptr;
    }
    entry.setFilePath(path.c_str());
    entry.setCurrentPath(path.c_str());
    entry.setType(CFileView::kTypeSnippets);
    const int64_t active = int64_t(m_tabs.Active());
    CFileView* global = OpenExtraView(path, entry, size_t(active));
    if (!global) {
        // The temporary file has no view to serve, so it is removed. The error_code overload keeps
        // a failed removal from throwing; the caller gets null either way.
        std::error_code ignored;
        std::filesystem::remove(Orvik::toUtf8(path), ignored);
        return nullptr;
    }
    m_globalSnippets = global;
    m_globalSnippetsPath = Orvik::toUtf8(path);
    const std::u16string caption = u"Global snippets";
    // The message carries a bare pointer to the local caption. It must be sent, not posted, so
    // that the string is still alive when the tab row reads it.
    plat::SendMessage(m_tabs.GetHwnd(), TabSetTextMessageId(),
                      plat::PackPointer<plat::WParam>(caption.c_str()), global->GetHwnd().ToLParam());
    return global->GetLogView();
}

bool ViewFrame::IsGlobalSnippetView(const CLargeFileView* view) {
    return view && m_globalSnippets && m_globalSnippets->GetLogView() == view;
}

// Looks for an open view with the same path and type before opening a new one, so asking again
// from either of the two views brings the pair up instead of adding a third tab.
CLargeFileView* ViewFrame::SecondViewOf(CLargeFileView* view) {
    const int64_t tab = TabOfView(view);
    if (tab < 0) {
        return nullptr;
    }
    // The type is compared as well as the path because a snippet view carries its source's path
    // and would otherwise be taken for the second view. A view without an entry counts as a plain
    // file.
    const int32_t type = view->GetRecentFile().get() ? view->GetRecentFile().getType() : CFileView::kTypeFile;
    for (CFileView* other : m_fileViews) {
        CLargeFileView* candidate = other->GetLogView();
        if (candidate && candidate != view && candidate->GetFilePath() == view->GetFilePath() &&
            candidate->GetRecentFile().get() && candidate->GetRecentFile().getType() == type) {
            m_tabs.ShowPair(size_t(tab), size_t(TabOfView(candidate)));
            return candidate;
        }
    }
    // Unlike a snippet view, the second view is given the first one's entry, since path and type
    // are the same.
    CFileView* second = OpenExtraView(view->GetFilePath(), view->GetRecentFile(), size_t(tab));
    return second ? second->GetLogView() : nullptr;
}

}  // namespace vuna::viewwindow
