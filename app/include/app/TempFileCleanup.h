#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// Whether a process of that id runs: one that exists but belongs to another user counts as well.
// Id 0 and ids past the range of process ids name no process.
bool IsProcessAlive(uint32_t pid);

// Goes through the temporary-file list (the "tmpfiles.cfg" of the user data folder) from the
// last entry to the first: an entry whose file is gone is dropped, a file of a process that
// still runs stays, and a file of an ended process is deleted and its entry dropped. Only
// regular files are deleted, never a folder or what a link points to; their entries stay. The
// list is written back when it changed; false when it could not be written.
bool CleanUpTempFiles(const std::u16string& listPath);

}  // namespace vuna
