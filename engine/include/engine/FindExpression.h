#pragma once

#include <cstdint>
#include <string>

#include "engine/Regex.h"

namespace vuna {

struct CodePageTable;

enum eFindExpressionType : std::int32_t {
    eFindExpression_Text = 0,
    eFindExpression_Regex = 1,
    eFindExpression_Wildcards = 2,
    eFindExpression_SimplePattern = 3,
};

// One expression of a find request. VirtualLineFile::PrepareFind fills the narrow forms, the
// prefixes and the compiled expressions; copies share the compiled code.
struct FindExpression {
    std::u16string text;     // as entered
    std::string narrowText;  // in the file's encoding (UTF-8 or its code page)
    std::string prefix;      // UTF-8: the text before its first special character
    std::u16string widePrefix;
    std::uint8_t flag1 = 0;  // carried, not read
    std::uint8_t flag2 = 0;  // carried, not read
    bool matchCase = false;
    bool wholeWords = false;
    std::int32_t type = eFindExpression_Text;
    Regex8 narrowRegex;
    Regex16 wideRegex;
    // Distance rules to the match of the expression before this one; -1: no rule.
    std::int64_t maxLineDistance = -1;
    std::int64_t maxTimeDistance = -1;
    std::int64_t minLineDistance = -1;
    std::int64_t minTimeDistance = -1;
    std::string narrowPattern;  // what plain texts and simple patterns are matched with
    // The single-byte code page of the narrow forms (its letters fold when ignoring case); null
    // for UTF-8.
    const CodePageTable* codePage = nullptr;

    bool HasDistanceRule() const {
        return maxLineDistance >= 0 || maxTimeDistance >= 0 || minLineDistance >= 0 || minTimeDistance >= 0;
    }
};

// The characters that make a text a regular expression, and those of wild cards.
inline constexpr char16_t kFindSpecialCharacters[] = u"[](){}|?+-*^$\\.";
inline constexpr char16_t kFindWildcardCharacters[] = u"?*";

}  // namespace vuna
