#include "views/MergeJobRunner.h"

#include <algorithm>

#include "engine/MergeJob.h"
#include "orvik/FileSystem.h"
#include "views/ViewHost.h"

namespace vuna {

void MergeJobRunner(AttachedMergeJob& job) {
    MergeJob merge;
    merge.outputPath = job.outputPath;
    merge.encodingName = job.encodingName;
    merge.patterns = job.patterns;
    merge.mode = job.mode;
    merge.idleTimeout = job.idleTimeout;
    // A shown merge keeps following its inputs; a cleared one writes only what they gain.
    merge.follow = true;
    merge.startAtEnd = job.cleared.load();
    merge.stop = &job.stop;
    merge.progress = &job.progress;
    for (const std::u16string& path : job.inputs) {
        MergeJob::Input input;
        input.name = path;
        input.size = FileSystem::getFileSize(path);
        merge.totalSize += input.size;
        merge.inputs.push_back(std::move(input));
    }
    // Never 0, so that the merge reports its progress also over empty inputs.
    merge.totalSize = std::max<uint64_t>(merge.totalSize, 1);
    job.result = RunMerge(merge);
    job.error = merge.error;
}

AttachedMergeJob::Body ViewHost::MergeJobRunner() { return &vuna::MergeJobRunner; }

}  // namespace vuna
