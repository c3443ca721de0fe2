/*
 * Holds an element's name, text and attributes. Attribute strings lie NUL-terminated in one pool,
 * and the index keeps offsets because pointers would dangle when the pool grows.
 */
#include "orvik/XMLElement.h"

#include <cstring>

XMLElement::XMLElement() {
    m_pool.reserve(256);
    m_index.reserve(2);
    m_text.reserve(512);
}

// The first of duplicate names wins; a null or unknown name gives "".
const char* XMLElement::getAttribute(const char* name) const {
    if (name != nullptr) {
        for (const auto& [nameAt, valueAt] : m_index) {
            if (std::strcmp(m_pool.c_str() + nameAt, name) == 0) return m_pool.c_str() + valueAt;
        }
    }
    return "";
}

void XMLElement::reset() {
    m_name.clear();
    m_pool.clear();
    m_index.clear();
    m_text.clear();
    m_hasText = false;
    m_next = nullptr;
}

// With an empty pool, id and 7 are stored as id\07\0 with the index entry (0, 3).
void XMLElement::addAttribute(std::string_view name, std::string_view value) {
    const std::size_t nameAt = m_pool.size();
    m_pool.append(name);
    m_pool.push_back('\0');
    const std::size_t valueAt = m_pool.size();
    m_pool.append(value);
    m_pool.push_back('\0');
    m_index.emplace_back(nameAt, valueAt);
}
