/*
 * Maps window class names to the factories that make their windows, ignoring case for the letters
 * A to Z only. The map is created on first use, so classes can be registered even during static
 * initialisation.
 */
#include "platform/windows/ClassRegistry.h"

#include <map>
#include <string>

#include "platform/windows/Window.h"

namespace plat {

namespace {

std::u16string Key(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& c : key) {
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c - u'A' + u'a');
        }
    }
    return key;
}

std::map<std::u16string, ClassRegistry::Factory>& Classes() {
    static std::map<std::u16string, ClassRegistry::Factory> classes;
    return classes;
}

}  // namespace

bool ClassRegistry::Register(std::u16string_view name, Factory factory) {
    if (name.empty() || !factory) {
        return false;
    }
    // emplace leaves an existing entry alone: once "Edit" is registered, "EDIT" returns false and
    // the first factory stays.
    return Classes().emplace(Key(name), std::move(factory)).second;
}

bool ClassRegistry::Unregister(std::u16string_view name) { return Classes().erase(Key(name)) != 0; }

bool ClassRegistry::IsRegistered(std::u16string_view name) { return Classes().count(Key(name)) != 0; }

std::unique_ptr<Window> ClassRegistry::Make(std::u16string_view name) {
    const auto it = Classes().find(Key(name));
    return it == Classes().end() ? nullptr : it->second();
}

}  // namespace plat
