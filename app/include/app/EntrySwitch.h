#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vuna {

// The switches handled before anything else runs. Only the last argument, as a whole, can be one,
// so a path such as "/var/log/RegServer" is never taken for a switch.
enum class EntrySwitch { None, Activate, RegServer, UnregServer, Automation };

// arguments: without the program name.
EntrySwitch FindEntrySwitch(const std::vector<std::u16string>& arguments);

// The arguments the command line is parsed from: an "/Automation" or "/Embedding" that was taken
// as the entry switch is not a file as well.
std::vector<std::u16string> ArgumentsAfterEntrySwitch(std::vector<std::u16string> arguments);

// Runs a switch that ends the process and gives its exit code; none when the start goes on.
// executable: the program's own path, which "/ACTIVATE" starts again.
std::optional<int> RunEntrySwitch(EntrySwitch entrySwitch, const std::u16string& executable);

}  // namespace vuna
