#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvik/OrvikApi.h"

template <class H>
class MicroXml;

// One element as the XML reader reports it. Names, values and text are the file's bytes (UTF-8),
// NUL-terminated, with the five predefined entities decoded. The record belongs to the reader
// and is reused after the element's end has been reported.
class ORVIK_API XMLElement {
public:
    XMLElement();

    const char* getName() const { return m_name.c_str(); }
    // The value of the first attribute of that name, or "" when there is none.
    const char* getAttribute(const char* name) const;
    // The attributes in their order in the start tag; i below getAttributeCount().
    std::uint32_t getAttributeCount() const { return static_cast<std::uint32_t>(m_index.size()); }
    const char* getAttributeName(std::uint32_t i) const { return m_pool.c_str() + m_index[i].first; }
    const char* getAttributeValue(std::uint32_t i) const { return m_pool.c_str() + m_index[i].second; }
    // Null when the element got no text; an element with child elements never has text.
    const char* getText() const { return m_hasText ? m_text.c_str() : nullptr; }
    std::size_t getTextLength() const { return m_hasText ? m_text.size() : 0; }
    // The enclosing open element, null at the top level.
    const XMLElement* getParent() const { return m_next; }

private:
    template <class H>
    friend class MicroXml;

    void reset();
    void addAttribute(std::string_view name, std::string_view value);

    std::string m_name;
    std::string m_pool;  // name NUL value NUL ...
    std::vector<std::pair<std::size_t, std::size_t>> m_index;
    std::string m_text;
    bool m_hasText = false;
    XMLElement* m_next = nullptr;
};
