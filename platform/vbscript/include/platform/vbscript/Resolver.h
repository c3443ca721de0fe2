#pragma once

#include "platform/vbscript/Ast.h"

namespace plat::vbs {

// Gives each procedure's parameters and declared names their slots, and refuses a name declared
// twice in one scope or a procedure defined twice in one text (compile error 1041).
void Resolve(Program& program);

}  // namespace plat::vbs
