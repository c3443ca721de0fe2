#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace vuna {

template <class CharT>
class PatternItemList;

// Kinds of simple-pattern elements. The class kinds 0-4 come first so that a kind below
// ePatternItem_Literal is a character-class run.
enum ePatternItemKind : std::int32_t {
    ePatternItem_Digits = 0,     // [d]
    ePatternItem_HexDigits = 1,  // [h]
    ePatternItem_Letters = 2,    // [a]
    ePatternItem_LowerCase = 3,  // [l]
    ePatternItem_UpperCase = 4,  // [U]
    ePatternItem_Literal = 8,
    ePatternItem_AnyText = 9,   // *
    ePatternItem_AnyChar = 10,  // ?
};

constexpr std::int32_t kPatternCountUnlimited = std::numeric_limits<std::int32_t>::max();

// One element of a compiled simple pattern. The links and the match fields are set by
// PatternItemList and the matcher; a list is matched by one thread at a time.
template <class CharT>
struct PatternItem {
    std::int32_t kind = ePatternItem_Literal;
    std::int32_t minCount = 0;
    std::int32_t maxCount = kPatternCountUnlimited;
    std::int32_t classMask = 0;  // the g_flags bit of a class kind
    std::basic_string<CharT> text;
    std::int32_t length = 0;
    bool caseSensitive = false;

    // The value marks '(' and ')': an offset into this element's match, -1 when none; with the
    // AtEnd flag the mark stands at the end of the match whatever its length.
    std::int32_t valueStartOffset = -1;
    std::int32_t valueEndOffset = -1;
    bool valueStartAtEnd = false;
    bool valueEndAtEnd = false;

    // Parser findings, turned into the error text by the validation.
    bool markupError = false;
    bool sizeError = false;
    bool contentFlagError = false;

    // Set when compiling.
    bool floatsForward = false;   // previous element is '*'
    bool floatsBackward = false;  // next element is '*'
    std::int32_t minLengthAfter = 0;
    std::int32_t minLengthBefore = 0;
    PatternItem* previous = nullptr;
    PatternItem* next = nullptr;
    PatternItemList<CharT>* owner = nullptr;

    // The range of the last match.
    const CharT* matchBegin = nullptr;
    const CharT* matchEnd = nullptr;

    bool IsClass() const { return kind >= ePatternItem_Digits && kind <= ePatternItem_UpperCase; }
};

}  // namespace vuna
