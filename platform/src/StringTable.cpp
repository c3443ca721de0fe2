/*
 * Keeps a process-wide table of texts by id, with one mutex guarding both registration and lookup.
 */
#include "platform/windows/StringTable.h"

#include <map>
#include <mutex>

namespace plat {
namespace {

struct Table {
    std::mutex lock;
    // Guarded by lock.
    std::map<uint32_t, std::u16string> texts;
};

Table& Strings() {
    static Table table;
    return table;
}

}  // namespace

void RegisterString(uint32_t id, std::u16string text) {
    Table& table = Strings();
    const std::lock_guard<std::mutex> hold(table.lock);
    table.texts[id] = std::move(text);
}

std::u16string LoadString(uint32_t id) {
    Table& table = Strings();
    const std::lock_guard<std::mutex> hold(table.lock);
    const auto it = table.texts.find(id);
    // Returns a copy, so nothing refers into the map once the lock is released. An unknown id
    // gives an empty string.
    return it == table.texts.end() ? std::u16string() : it->second;
}

}  // namespace plat
