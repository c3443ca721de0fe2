// The merge job a view shows, and the find of delta times in a range.
#include <utility>

#include "engine/VirtualLineFile.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"
#include "views/MergeWorkerTable.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"

namespace vuna {

void CLargeFileView::AttachMergeJob(AttachedMergeJob* job) {
    if (!job || job == m_attachedWorker) {
        return;
    }
    if (!job->body) {
        if (ViewHost* host = GetViewHost()) {
            job->body = host->MergeJobRunner();
        }
    }
    MergeWorkerTable::Instance().Register(job);
    ReleaseMergeJob();
    m_attachedWorker = job;
}

bool CLargeFileView::RestartMergeJob(bool cleared) {
    if (!m_attachedWorker || !m_attachedWorker->body) {
        return false;
    }
    MergeWorkerTable::Instance().Restart(m_attachedWorker, cleared);
    return true;
}

void CLargeFileView::ReleaseMergeJob() {
    if (AttachedMergeJob* job = std::exchange(m_attachedWorker, nullptr)) {
        MergeWorkerTable::Instance().Release(job);
    }
}

void CLargeFileView::FindDeltaTimesInRange() {
    ViewDialogs* dialogs = GetViewDialogs();
    if (!m_lineFile || !m_lineFile->HasTimePattern() || !dialogs) {
        return;
    }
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
