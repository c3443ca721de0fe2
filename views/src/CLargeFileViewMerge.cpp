// The merge job a view shows, and the find of delta times in a range.
#include <utility>

#include "engine/MergeWorkers.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"
#include "views/ViewDialogs.h"

namespace vuna {

// A null job, or the one already attached, changes nothing. The new job is started before the old
// one is stopped, and m_attachedWorker is set last because ReleaseMergeJob empties it.
void CLargeFileView::AttachMergeJob(MergeWorkerJob* job) {
    if (!job || job == m_attachedWorker) {
        return;
    }
    StartMergeWorker(job);
    ReleaseMergeJob();
    m_attachedWorker = job;
}

bool CLargeFileView::RestartMergeJob(bool cleared) {
    return m_attachedWorker && RestartMergeWorker(m_attachedWorker, cleared);
}

void CLargeFileView::ReleaseMergeJob() {
    // The member is emptied before the stop, so a second call finds null and does nothing.
    if (MergeWorkerJob* job = std::exchange(m_attachedWorker, nullptr)) {
        StopMergeWorker(job);
    }
}

void CLargeFileView::FindDeltaTimesInRange() {
    ViewDialogs* dialogs = GetViewDialogs();
    if (!m_lineFile || !m_lineFile->HasTimePattern() || !dialogs) {
        return;
    }
    // The focus is noted before the dialog opens; the window may be gone afterwards, hence the
    // IsWindow test before it is given back.
    const plat::Hwnd focus = plat::GetFocus();
    if (const auto range = dialogs->AskDeltaTimeRange()) {
        m_find.firstMatchShown = false;
        m_find.currentMatchIndex = -1;
        m_operationTimer.start();
        const CIAppConfig cfg = Config();
        m_lineFile->StartDeltaTimeSearch(range->first, range->second,
                                         cfg.get() ? cfg.getMaxFindmarks() : 1000000);
    }
    if (focus && plat::IsWindow(focus)) {
        plat::SetFocus(focus);
    }
}

}  // namespace vuna
