// The values pane's side of the views: the counters of performance-log views and the views'
// value lists.
#include "app/frame/CMainFrame.h"
#include "views/CLargeFileView.h"

namespace vuna {

void CMainFrame::AddCounter(CLargeFileView* view, const std::shared_ptr<ValueCollector>& counter) {
    m_valuePane.AddCounter(view, counter);
}

void CMainFrame::RemoveCounters(CLargeFileView* view,
                                const std::vector<std::shared_ptr<ValueCollector>>& counters) {
    m_valuePane.RemoveCounters(view, counters);
}

void CMainFrame::RefreshValues(CLargeFileView* view) {
    // Another view's list is taken when that view becomes the attached one.
    if (view && view == m_valuePane.AttachedView()) {
        m_valuePane.Refresh();
    }
}

void CMainFrame::NewValues(CLargeFileView* view) { m_valuePane.CountersSampled(view); }

void CMainFrame::ProcessSettingsChanged(CLargeFileView* view) {
    if (!view) return;
    view->UpdateProcessCounters(&m_valuePane.PaintColors());
    m_valuePane.InvalidateAll();
}

}  // namespace vuna
