#pragma once

#include <memory>
#include <string_view>

#include "platform/vbscript/Ast.h"

namespace plat::vbs {

// Nesting of blocks and expressions beyond this is a syntax error, so the parser and the
// evaluator never recurse without bound.
inline constexpr int kMaxNesting = 200;

// Compiles one text: the program or a compile ScriptError (zero-based line and column).
std::unique_ptr<Program> Parse(std::u16string_view text, int32_t startLine);

}  // namespace plat::vbs
