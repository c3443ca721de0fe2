#include "engine/internal/MergeWorkers.h"

#include <map>
#include <mutex>

#include "engine/MergeJob.h"
#include "orvik/FileSystem.h"

namespace vuna {

namespace {

struct Registry {
    std::mutex lock;  // guards uses
    std::map<MergeWorkerJob*, std::int32_t> uses;
};

Registry& registry() {
    static Registry r;
    return r;
}

void runMerge(MergeWorkerJob* w) {
    MergeJob job;
    job.outputPath = w->outputPath;
    job.patterns = w->patterns;
    job.encodingName = w->encodingName;
    job.mode = (w->options & MergeWorkerJob::kConcatenate) ? 1 : 0;
    job.follow = (w->options & MergeWorkerJob::kFollow) != 0;
    job.startAtEnd = (w->options & MergeWorkerJob::kStartAtEnd) != 0;
    job.idleTimeout = w->idleTimeout;
    job.stop = &w->stop;
    for (const std::u16string& path : w->inputs) {
        MergeJob::Input in;
        in.name = path;
        in.size = FileSystem::getFileSize(path);
        job.inputs.push_back(std::move(in));
    }
    w->result = RunMerge(job);
    w->error = job.error;
    w->finished.store(true);
    if (w->deleteWhenDone) delete w;
}

}  // namespace

bool StartMergeWorker(MergeWorkerJob* job) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.uses.find(job);
    if (it != r.uses.end()) {
        ++it->second;
        return true;
    }
    r.uses.emplace(job, 1);
    job->stop.store(0);
    job->thread = std::thread(runMerge, job);
    return true;
}

bool StopMergeWorker(MergeWorkerJob* job) {
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.uses.find(job);
        if (it == r.uses.end()) return true;
        if (--it->second > 0) return true;
        r.uses.erase(it);
    }
    // Waited for outside the lock, so that a merge that starts or stops workers cannot deadlock.
    job->stop.store(1);
    if (job->thread.joinable()) {
        if (job->thread.get_id() == std::this_thread::get_id()) {
            job->thread.detach();
            job->deleteWhenDone = true;
            return true;
        }
        job->thread.join();
    }
    delete job;
    return true;
}

}  // namespace vuna
