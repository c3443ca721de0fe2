#pragma once

// Counts in captions and status texts: decimal with a full stop between groups of three digits.
#include "engine/internal/FormatGroupedNumber.h"
