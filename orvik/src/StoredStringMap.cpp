#include "orvik/StoredStringMap.h"

StoredStringMap::~StoredStringMap() {
    for (auto& [id, entry] : m_byId) delete entry;
}

std::uint32_t StoredStringMap::intern(const char16_t* text) {
    const std::u16string_view key = text ? std::u16string_view(text) : std::u16string_view();
    CritSectLock guard(m_lock);
    if (auto it = m_byText.find(key); it != m_byText.end()) {
        ++it->second->references;
        return it->second->id;
    }
    std::uint32_t id;
    if (!m_freeIds.empty()) {
        id = *m_freeIds.begin();
        m_freeIds.erase(m_freeIds.begin());
    } else {
        id = m_nextId++;
    }
    Entry* entry = new Entry{id, 1, std::u16string(key)};
    m_byId.emplace(id, entry);
    m_byText.emplace(std::u16string_view(entry->text), entry);
    return id;
}

void StoredStringMap::addReference(std::uint32_t id) {
    CritSectLock guard(m_lock);
    if (auto it = m_byId.find(id); it != m_byId.end()) ++it->second->references;
}

void StoredStringMap::release(std::uint32_t id) {
    CritSectLock guard(m_lock);
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return;
    Entry* entry = it->second;
    if (--entry->references != 0) return;
    m_byText.erase(std::u16string_view(entry->text));
    m_byId.erase(it);
    delete entry;
    m_freeIds.insert(id);
}

const char16_t* StoredStringMap::c_str(std::uint32_t id) const {
    CritSectLock guard(m_lock);
    auto it = m_byId.find(id);
    return it == m_byId.end() ? u"" : it->second->text.c_str();
}

std::size_t StoredStringMap::size() const {
    CritSectLock guard(m_lock);
    return m_byId.size();
}
