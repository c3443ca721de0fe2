#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vuna {

// What the frame asks before it offers a restart with administrator rights; tests put their own
// answers in.
struct ElevationCheck {
    std::function<bool()> isElevated;
    std::function<bool()> isAdministrator;
    // The file exists but this process may not read it.
    std::function<bool(const std::u16string& path)> needsElevation;
    std::function<bool(const std::vector<std::u16string>& argv)> startElevated;

    // The process's own answers.
    static ElevationCheck System();
    // The argument vector that starts the executable elevated with this session's display.
    static std::vector<std::u16string> RestartArguments(const std::u16string& executable);
};

}  // namespace vuna
