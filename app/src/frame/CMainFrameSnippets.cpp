// The log views reach their snippet views and the global snippet view through the frame.
#include "app/frame/CMainFrame.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {

CLargeFileView* CMainFrame::SnippetViewOf(CLargeFileView* view, bool create) {
    CFileView* snippet = view ? FindViewByName(view->GetFileView(), create) : nullptr;
    return snippet ? snippet->GetLogView() : nullptr;
}

CLargeFileView* CMainFrame::GlobalSnippetTarget() {
    CFileView* global = GetGlobalSnippetView();
    return global ? global->GetLogView() : nullptr;
}

CLargeFileView* CMainFrame::SecondViewOf(CLargeFileView* view) {
    CFileView* second = view ? FindOrCloneView(view->GetFileView()) : nullptr;
    return second ? second->GetLogView() : nullptr;
}

}  // namespace vuna
