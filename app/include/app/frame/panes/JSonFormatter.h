#pragma once

#include <cstddef>

#include "app/frame/panes/FormatBase.h"

namespace vuna {

// Lays JSON-like text out over indented lines, driven by brackets, braces, quotes and commas.
// Quotes open no string state and escapes are not read: malformed text is laid out by the same
// rules.
class JSonFormatter : public FormatBase {
public:
    void Format() override;
    // Appends the layout of the text to the output and terminates it.
    void Write(const char16_t* text, size_t length);
};

}  // namespace vuna
