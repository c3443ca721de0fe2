#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"
#include "orvik/StoredStringMap.h"

// A text kept once per process: the object is only the id of its text in the process-wide store,
// and every holder of an equal text shares the one stored copy.
class ORVIK_API SingleStoredString {
public:
    // A null text is the empty text.
    explicit SingleStoredString(const char16_t* text);
    SingleStoredString(const SingleStoredString& other);
    ~SingleStoredString();
    SingleStoredString& operator=(const SingleStoredString& other);

    // Valid while any holder of this text lives.
    const char16_t* c_str() const;
    std::uint32_t id() const { return m_id; }

    // The process-wide store. It is built on first use (also from another global's constructor)
    // and never destroyed, since globals release their texts while they are torn down.
    static StoredStringMap& m_storedStrings;

private:
    std::uint32_t m_id;
};
