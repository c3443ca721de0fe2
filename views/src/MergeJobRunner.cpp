#include "views/MergeJobRunner.h"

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
    for (const std::u16string& path : job.inputs) {
        MergeJob::Input input;
        input.name = path;
        input.size = FileSystem::getFileSize(path);
        merge.inputs.push_back(std::move(input));
    }
    job.result = RunMerge(merge);
    job.error = merge.error;
}

AttachedMergeJob::Body ViewHost::MergeJobRunner() { return &vuna::MergeJobRunner; }

}  // namespace vuna
