#pragma once

#include <cstdint>

#include "toolkit/UserToolbar.h"

namespace vuna {

// The row of buttons under an editable list: a tool bar in one row, framed, so that it closes off
// the list above it.
class ListButtonBar : public UserToolbar {
public:
    static constexpr char16_t kClassName[] = u"ListButtonBar";

    ListButtonBar() : UserToolbar(kBorderLeft, kLayoutRow) { SetFrame(true); }

    // The class under which dialog templates make a bar; once per process.
    static bool RegisterClass();
};

}  // namespace vuna
