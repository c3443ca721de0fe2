#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "config/ConfigWrappers.h"

namespace vuna {

// The user's key bindings: key name (as FormatKeyCombination writes it) to command text and back,
// kept one-to-one. Process-wide, user-interface thread only.
using KeyBindingMap = std::map<std::u16string, std::u16string>;

// The command bound to the key, or empty.
std::u16string FindKeyBinding(bool alt, bool ctrl, bool shift, uint32_t virtualKey);
std::u16string KeyForCommand(const std::u16string& command);
// A key bound elsewhere moves here; the command's old key goes. An empty key or command only removes.
void BindKey(const std::u16string& command, const std::u16string& key);
// Binds every stored Command in order.
void LoadKeyBindings(const CIAppConfig& config);
// Replaces the stored Command collection with the bindings in key order.
void StoreKeyBindings(const CIAppConfig& config);
const KeyBindingMap& KeyToCommandTable();
const KeyBindingMap& CommandToKeyTable();
// Empties both tables.
void ClearKeyBindings();

}  // namespace vuna
