#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// One compile error of a macro, shared between the macro runtime and the dialog's error list.
struct ErrorItem {
    std::u16string message;
    std::u16string file;
    uint32_t line = 0;
};

}  // namespace vuna
