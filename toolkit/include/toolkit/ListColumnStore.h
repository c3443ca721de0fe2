#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vuna {

// The column widths and expanded items that list windows keep from one run to the next, in the
// recent settings of the loaded configuration (config::GetAppConfigRoot), under each list's own
// key. Keys are compared exactly; the first entry of a key is the one read and written. Widths
// carry the DPI they were measured at and come back at the current one. Without a loaded
// configuration nothing is read and nothing is kept. User-interface thread only.

// The widths scaled to the current DPI; empty for a key without an entry.
std::vector<int32_t> LoadListColumns(std::u16string_view key);
// Replaces the widths of the key (the entry is made when missing) and records the current DPI.
void SaveListColumns(std::u16string_view key, const std::vector<int32_t>& widths);
// The stored values exactly as saved; empty for a key without an entry.
std::vector<int32_t> LoadListExpansion(std::u16string_view key);
void SaveListExpansion(std::u16string_view key, const std::vector<int32_t>& values);

}  // namespace vuna
