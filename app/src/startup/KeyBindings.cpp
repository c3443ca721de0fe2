#include "app/KeyBindings.h"

#include "toolkit/KeyCombination.h"

namespace vuna {
namespace {

// std::u16string compares by code unit, which is the order the stored bindings keep.
KeyBindingMap& KeyToCommand() {
    static KeyBindingMap table;
    return table;
}

KeyBindingMap& CommandToKey() {
    static KeyBindingMap table;
    return table;
}

}  // namespace

std::u16string FindKeyBinding(bool alt, bool ctrl, bool shift, uint32_t virtualKey) {
    const auto found = KeyToCommand().find(FormatKeyCombination(alt, ctrl, shift, virtualKey));
    return found == KeyToCommand().end() ? std::u16string() : found->second;
}

std::u16string KeyForCommand(const std::u16string& command) {
    const auto found = CommandToKey().find(command);
    return found == CommandToKey().end() ? std::u16string() : found->second;
}

void BindKey(const std::u16string& command, const std::u16string& key) {
    KeyBindingMap& keys = KeyToCommand();
    KeyBindingMap& commands = CommandToKey();
    if (const auto bound = keys.find(key); bound != keys.end()) {
        commands.erase(bound->second);
        keys.erase(bound);
    }
    if (const auto had = commands.find(command); had != commands.end()) {
        keys.erase(had->second);
        commands.erase(had);
    }
    if (!command.empty() && !key.empty()) {
        keys[key] = command;
        commands[command] = key;
    }
}

void LoadKeyBindings(const CIAppConfig& config) {
    ::AppConfig* root = config.get();
    if (!root) return;
    for (uint64_t i = 0; i < root->GetCommandCount(); ++i) {
        // The getter hands out a reference of its own, which the wrapper releases.
        const CICommand stored(root->GetCommandAt(i), false);
        if (!stored.get()) continue;
        const char16_t* name = stored.getCommandName();
        const char16_t* key = stored.getKey();
        BindKey(name ? name : u"", key ? key : u"");
    }
}

void StoreKeyBindings(const CIAppConfig& config) {
    ::AppConfig* root = config.get();
    if (!root) return;
    root->ClearCommand();
    for (const auto& [key, command] : KeyToCommand()) {
        CICommand stored(root->AddNewCommand(), false);
        if (!stored.get()) continue;
        stored.setCommandName(command.c_str());
        stored.setKey(key.c_str());
    }
}

const KeyBindingMap& KeyToCommandTable() { return KeyToCommand(); }
const KeyBindingMap& CommandToKeyTable() { return CommandToKey(); }

void ClearKeyBindings() {
    KeyToCommand().clear();
    CommandToKey().clear();
}

}  // namespace vuna
