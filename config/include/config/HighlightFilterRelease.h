#pragma once

#include "config/ConfigWrappers.h"

// The wrappers are generated from the class table, which gives them no hand-written members:
// what a wrapper's users need beyond the table stands beside it.

// Gives the handle's filter a new UID when it has none, then releases the handle (empty
// afterwards). A new stored highlight filter goes through it so that it carries an identifier
// from the start.
void ReleaseWithUid(CIStoredHighlightFilter& handle);
