#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vuna {

// A sorted set of texts that answers whether it holds a name; a name given as a string-table id
// (a value up to 0xFFFF) is looked up by its text.
class StringSet : public std::set<std::u16string> {
public:
    using std::set<std::u16string>::set;
    bool Contains(const std::u16string& name) const { return count(name) != 0; }
    bool Contains(uint32_t stringId) const;
};

}  // namespace vuna
