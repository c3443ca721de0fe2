/*
 * Turns a ProgID into a class identifier and the identifier into a new object, from one list of
 * entries. A client calls CLSIDFromProgID first and passes the identifier to CreateInstance, which
 * runs the entry's factory. Look-ups scan the list in registration order and take no lock, so
 * registering must not overlap with them.
 */
#include "platform/automation/ClassRegistry.h"

#include <algorithm>

namespace plat::aut {

namespace {

// Folds only A to Z; other letters must match exactly, and texts of different length are unequal.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        return x == y;
    });
}

}  // namespace

bool ClassRegistry::IsOwnProgId(std::u16string_view progId) {
    constexpr std::u16string_view kPrefix = u"vuna.";
    // The text must be longer than the prefix: "Vuna." alone is refused, "Vuna.X" passes.
    return progId.size() > kPrefix.size() && EqualsNoCase(progId.substr(0, kPrefix.size()), kPrefix);
}

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(std::u16string_view progId, const Guid& clsid, bool creatable, Factory factory) {
    // Keeps one entry per identifier: a repeated registration replaces the old one and goes to the
    // end.
    Unregister(clsid);
    m_entries.push_back({std::u16string(progId), clsid, creatable, std::move(factory)});
}

void ClassRegistry::Unregister(const Guid& clsid) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.clsid == clsid; });
}

const ClassRegistry::Entry* ClassRegistry::Find(const Guid& clsid) const {
    for (const Entry& e : m_entries) {
        if (e.clsid == clsid) return &e;
    }
    return nullptr;
}

HRESULT ClassRegistry::CLSIDFromProgID(std::u16string_view progId, Guid& clsid) const {
    for (const Entry& e : m_entries) {
        if (EqualsNoCase(progId, e.progId) || EqualsNoCase(progId, e.progId + u".1")) {
            clsid = e.clsid;
            return S_OK;
        }
    }
    return CO_E_CLASSSTRING;
}

HRESULT ClassRegistry::CreateInstance(const Guid& clsid, Ref<DispatchObject>& out) const {
    const Entry* entry = Find(clsid);
    if (!entry || !entry->creatable || !entry->factory) return REGDB_E_CLASSNOTREG;
    Ref<DispatchObject> object;
    const HRESULT hr = entry->factory(object);
    // out keeps its old value when the factory fails.
    if (Succeeded(hr)) out = std::move(object);
    return hr;
}

}  // namespace plat::aut
