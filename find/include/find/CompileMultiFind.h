#pragma once

#include "config/ConfigWrappers.h"
#include "engine/FindParameters.h"

namespace vuna {

// The search request of a multi-expression find: one expression per FindSetting, in order, with
// match-all, auto repeat and the distance-rule flag. Nothing is checked here; empty expressions
// are copied like any other.
FindParameters CompileMultiFind(const CIMultiFindSetting& setting);

// Whether any expression of the request has a text: the find commands start nothing otherwise.
bool HasExpressionText(const FindParameters& request);

}  // namespace vuna
