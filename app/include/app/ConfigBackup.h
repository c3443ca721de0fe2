#pragma once

#include <string>

namespace vuna {

// Keeps the two earlier states of a configuration file beside it: "<file>.bk1" becomes
// "<file>.bk2", then the file is copied to "<file>.bk1". A missing file leaves the copies as they
// are, so a good backup is never replaced by nothing. False when a copy failed.
bool RotateBackupCopies(const std::u16string& file);

}  // namespace vuna
