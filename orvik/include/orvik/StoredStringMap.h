#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "orvik/CritSect.h"
#include "orvik/OrvikApi.h"

// A store of reference-counted texts by id: equal texts (compared by UTF-16 code unit, so case
// matters) share one id and one copy. Ids of released texts are reused, smallest first, once every
// holder has released them. All operations may run on any thread.
class ORVIK_API StoredStringMap {
public:
    StoredStringMap() = default;
    ~StoredStringMap();
    StoredStringMap(const StoredStringMap&) = delete;
    StoredStringMap& operator=(const StoredStringMap&) = delete;

    // The id of the text, with one more reference. A null text is the empty text.
    std::uint32_t intern(const char16_t* text);
    // One more reference to an id that is held; ignored for an id not in the store.
    void addReference(std::uint32_t id);
    // One reference less; at zero the text is freed and its id can be reused. Unknown ids are ignored.
    void release(std::uint32_t id);
    // The stored text, valid while a reference to the id is held; "" for an id not in the store.
    const char16_t* c_str(std::uint32_t id) const;
    // Number of distinct texts held.
    std::size_t size() const;

private:
    struct Entry {
        std::uint32_t id;
        std::uint32_t references;
        std::u16string text;
    };

    mutable CritSect m_lock;
    std::uint32_t m_nextId = 0;
    std::set<std::uint32_t> m_freeIds;
    std::map<std::uint32_t, Entry*> m_byId;
    std::map<std::u16string_view, Entry*> m_byText;  // keys view the entries' own texts
};
