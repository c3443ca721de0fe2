#pragma once

#include "toolkit/ListEdit.h"

namespace vuna {

// The input field of a tool bar: the in-place edit as it is.
class ToolbarEditControl : public CListEdit {
public:
    ToolbarEditControl() = default;
    ~ToolbarEditControl() override;
};

}  // namespace vuna
