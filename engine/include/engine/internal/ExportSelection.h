#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace vuna {

class VirtualLineFile;

// Writes the selected lines of file byte for byte (a UTF-16 file's after the mark FF FE) into
// target, or with an empty target into a new temporary file with the source's extension, and
// returns a new, not yet opened line file on it with the source's settings (no mirroring, no
// update source). progress (0..100) and cancel may be null. Null when the target cannot be
// created or written or when cancel was set; a partly written target is then deleted.
std::unique_ptr<VirtualLineFile> ExportSelection(VirtualLineFile& file, const std::string& target,
                                                 std::atomic<std::uint16_t>* progress,
                                                 std::atomic<bool>* cancel);

}  // namespace vuna
