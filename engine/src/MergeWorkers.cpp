#include "engine/MergeWorkers.h"

#include <map>
#include <system_error>

#include "engine/MergeJob.h"
#include "engine/TracedLock.h"
#include "orvik/FileSystem.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

namespace {

struct Registry {
    TracedCriticalSection lock{true};
    std::map<const MergeWorkerJob*, std::int32_t> uses VUNA_GUARDED_BY(lock);
};

Registry& registry() {
    static Registry r;
    return r;
}

void runMerge(MergeWorkerJob* w) {
    std::vector<MergeJob::Input> inputs;
    for (const std::u16string& path : w->inputs) {
        MergeJob::Input in;
        in.name = path;
        in.size = FileSystem::getFileSize(path);
        inputs.push_back(std::move(in));
    }
    // A shown merge keeps following its inputs; a cleared one writes only what they gain.
    MergeJob job;
    InitMergeJob(job, w->outputPath, std::move(inputs), w->patterns, w->encodingName, true, w->cleared.load(),
                 (w->options & MergeWorkerJob::kConcatenate) ? 1 : 0, w->idleTimeout, &w->progress, &w->stop);
    w->result = RunMerge(job);
    w->error = job.error;
    w->finished.store(true);
}

// The caller holds the registry's lock.
void startThread(MergeWorkerJob* job) {
    job->stop.store(0);
    job->progress.store(0);
    job->finished.store(false);
    try {
        job->thread = std::thread(runMerge, job);
    } catch (const std::system_error&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "cannot start the merge thread");
    }
}

// The caller holds the registry's lock; the merge thread never takes it, so the wait ends.
void stopThread(MergeWorkerJob* job) {
    job->stop.store(1);
    if (job->thread.joinable()) job->thread.join();
}

}  // namespace

bool StartMergeWorker(MergeWorkerJob* job) {
    Registry& r = registry();
    TracedLock guard(r.lock);
    const auto it = r.uses.find(job);
    if (it != r.uses.end()) {
        ++it->second;
        return true;
    }
    startThread(job);
    r.uses.emplace(job, 1);
    return true;
}

bool StopMergeWorker(MergeWorkerJob* job) {
    Registry& r = registry();
    TracedLock guard(r.lock);
    const auto it = r.uses.find(job);
    if (it == r.uses.end() || --it->second > 0) return true;
    // Joined before the job leaves the registry: a start of it meanwhile waits for the lock.
    stopThread(job);
    r.uses.erase(it);
    delete job;
    return true;
}

bool RestartMergeWorker(MergeWorkerJob* job, bool cleared) {
    Registry& r = registry();
    TracedLock guard(r.lock);
    if (r.uses.find(job) == r.uses.end()) return false;
    stopThread(job);
    job->cleared.store(cleared);
    startThread(job);
    return true;
}

std::int32_t MergeWorkerUseCount(const MergeWorkerJob* job) {
    Registry& r = registry();
    TracedLock guard(r.lock);
    const auto it = r.uses.find(job);
    return it == r.uses.end() ? 0 : it->second;
}

}  // namespace vuna
