#include "views/MergeWorkerTable.h"

#include <string>
#include <system_error>

#include "engine/TracedLock.h"

namespace vuna {

MergeWorkerTable& MergeWorkerTable::Instance() {
    static MergeWorkerTable table;
    return table;
}

void MergeWorkerTable::StartThread(AttachedMergeJob* job) {
    job->stop.store(0);
    job->progress.store(0);
    if (!job->body) {
        return;
    }
    try {
        job->thread = std::make_unique<std::thread>([job] { job->body(*job); });
    } catch (const std::system_error&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "cannot start the merge of a view");
    }
}

void MergeWorkerTable::StopThread(AttachedMergeJob* job) {
    job->stop.store(1);
    if (job->thread) {
        if (job->thread->joinable()) {
            job->thread->join();
        }
        job->thread.reset();
    }
}

void MergeWorkerTable::Register(AttachedMergeJob* job) {
    if (!job) {
        return;
    }
    TracedLock lock(m_lock);
    const auto it = m_uses.find(job);
    if (it != m_uses.end()) {
        ++it->second;
        return;
    }
    StartThread(job);
    m_uses.emplace(job, 1);
}

void MergeWorkerTable::Restart(AttachedMergeJob* job, bool cleared) {
    if (!job) {
        return;
    }
    TracedLock lock(m_lock);
    StopThread(job);
    job->cleared.store(cleared);
    StartThread(job);
}

void MergeWorkerTable::Release(AttachedMergeJob* job) {
    if (!job) {
        return;
    }
    {
        TracedLock lock(m_lock);
        const auto it = m_uses.find(job);
        if (it == m_uses.end() || --it->second > 0) {
            return;
        }
        m_uses.erase(it);
    }
    // Out of the table no other view reaches the job: it is joined outside the lock.
    StopThread(job);
    delete job;
}

int32_t MergeWorkerTable::UseCount(const AttachedMergeJob* job) {
    TracedLock lock(m_lock);
    const auto it = m_uses.find(job);
    return it == m_uses.end() ? 0 : it->second;
}

}  // namespace vuna
