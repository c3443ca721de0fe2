#include "orvik/SingleStoredString.h"

#include <new>

namespace {

StoredStringMap& store() {
    alignas(StoredStringMap) static unsigned char storage[sizeof(StoredStringMap)];
    static StoredStringMap* s = new (storage) StoredStringMap;
    return *s;
}

}  // namespace

StoredStringMap& SingleStoredString::m_storedStrings = store();

SingleStoredString::SingleStoredString(const char16_t* text) : m_id(store().intern(text)) {}

SingleStoredString::SingleStoredString(const SingleStoredString& other) : m_id(other.m_id) {
    store().addReference(m_id);
}

SingleStoredString::~SingleStoredString() { store().release(m_id); }

SingleStoredString& SingleStoredString::operator=(const SingleStoredString& other) {
    // The new reference first, so that self-assignment keeps the text.
    store().addReference(other.m_id);
    store().release(m_id);
    m_id = other.m_id;
    return *this;
}

const char16_t* SingleStoredString::c_str() const { return store().c_str(m_id); }
