#pragma once

#include <vector>

#include "engine/FindMatch.h"
#include "engine/FindParameters.h"

namespace vuna {

// Applies the request's all-in-one-line rule (it takes precedence) or its distance rules to
// matches in file order: sets the keep flag of the matches that belong to the result. In
// distance-rule mode the list shrinks to the matches a chain may still need; keepEnds also keeps
// the first and the latest match of every expression, so that a chain can complete in a later
// pass over more matches (one chunk's matches first, the whole list later).
void EvaluateMultiExpression(const FindParameters& request, std::vector<FindMatch>& matches, bool keepEnds);

}  // namespace vuna
