#pragma once

#include "views/AttachedMergeJob.h"

namespace vuna {

// The merge body of a job that a view shows: the line engine's merge of the job's inputs into its
// output, following the inputs as they grow, from their ends when the job is cleared, until the
// job's stop flag is set. The result and the error go to the job.
void MergeJobRunner(AttachedMergeJob& job);

}  // namespace vuna
