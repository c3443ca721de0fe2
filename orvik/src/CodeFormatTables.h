#pragma once

// Character and keyword tables of the code stream writer's formatter, one set per file type.

#include <string_view>
#include <unordered_map>

#include "orvik/CIStreamImpl.h"

struct CIStreamImpl::Tables {
    bool word[256] = {};  // characters that make up words
    bool key[256] = {};   // characters with rules of their own
    std::unordered_map<std::u16string_view, const tCodeKeyWord*> keywords;

    bool isWord(char16_t c) const { return c < 256 && word[c]; }
    bool isKey(char16_t c) const { return c < 256 && key[c]; }
    const tCodeKeyWord* find(std::u16string_view w) const {
        const auto it = keywords.find(w);
        return it == keywords.end() ? nullptr : it->second;
    }
};

namespace CodeFormat {

// The tables of a file type; null for 0, 2 and unknown types used before open. Types 0 and 2 and
// unknown ones format like C and C++ once they have tables.
const CIStreamImpl::Tables* tablesFor(int type);
// First characters of every keyword of every table.
bool isKeyWordStart(char16_t c);
const CIStreamImpl::Tables& cppTables();

}  // namespace CodeFormat
