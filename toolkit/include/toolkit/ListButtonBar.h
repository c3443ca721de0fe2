#pragma once

#include <cstdint>

#include "toolkit/UserToolbar.h"

namespace vuna {

// The row of buttons under an editable list: a tool bar in one row whose edge lines close off the
// list above it (left, bottom and right, none along the top).
class ListButtonBar : public UserToolbar {
public:
    static constexpr char16_t kClassName[] = u"ListButtonBar";
    static constexpr int32_t kEdges = kBorderLeft | kBorderBottom | kBorderRight;

    ListButtonBar() : UserToolbar(kEdges, kLayoutRow) {}

    // The class under which dialog templates make a bar; once per process.
    static bool RegisterClass();
};

}  // namespace vuna
