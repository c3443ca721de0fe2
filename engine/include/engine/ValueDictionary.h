#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TracedCriticalSection.h"

namespace vuna {

struct CodePageTable;

// The distinct text values of a find (value type text): each text gets the next free index and
// an occurrence count. 8-bit files fill the narrow map, UTF-16 files the wide one. Safe from any
// thread.
class ValueDictionary {
public:
    // The text's index; its count is raised by 1.
    std::int64_t Intern(std::string_view text);
    std::int64_t Intern(std::u16string_view text);
    void Clear();
    // texts[i] and counts[i] for every index; narrow texts are decoded by table, or as UTF-8
    // without one.
    void CopyTo(std::vector<std::u16string>& texts, std::vector<std::int64_t>& counts,
                const CodePageTable* table) const;

    TracedCriticalSection& Lock() { return m_lock; }

private:
    mutable TracedCriticalSection m_lock;
    std::map<std::string, std::int64_t, std::less<>> m_narrow;
    std::map<std::u16string, std::int64_t, std::less<>> m_wide;
    std::vector<std::int64_t> m_counts;
};

}  // namespace vuna
