#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vuna {

// The executable paths of the running processes, in process-id order: at most kMaxProcesses of
// them, " (deleted)" taken off a replaced executable, processes whose executable cannot be read
// (other users', kernel threads) left out. procFolder is the process folder of procfs.
constexpr std::size_t kMaxProcesses = 2048;
std::vector<std::u16string> EnumerateProcessImages(const std::string& procFolder = "/proc");

// The name by which the process monitor knows the process of that executable: its file name,
// cut to the 15 bytes the kernel keeps as command name (never inside a character).
std::u16string ProcessNameOf(const std::u16string& imagePath);

}  // namespace vuna
