#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbscript/Value.h"

namespace plat::vbs {

enum class TokenKind : uint8_t { Name, Number, String, Date, Op, EndLine, Colon, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::u16string text;    // Name: as written; Op: the operator
    std::u16string folded;  // Name: lower case
    Value value;            // Number, String, Date
    int32_t line = 0;       // zero-based in the text
    int32_t column = 0;     // zero-based
    bool spaceBefore = false;
};

// Splits a whole text; a malformed one throws a compile ScriptError.
std::vector<Token> Tokenize(std::u16string_view text);

// Lower case for names (the language ignores the case of ASCII letters).
std::u16string FoldName(std::u16string_view name);

}  // namespace plat::vbs
