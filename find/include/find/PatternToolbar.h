#pragma once

#include "toolkit/UserToolbar.h"

namespace vuna {

// The tool bar at the foot of the find-files dialog's pattern list: icon buttons framed on the
// left, bottom and right, so that it reads as part of the list above it.
class PatternToolbar : public UserToolbar {
public:
    static constexpr char16_t kClassName[] = u"PatternToolbar";

    PatternToolbar();
    ~PatternToolbar() override;
};

}  // namespace vuna
