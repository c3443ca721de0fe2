#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Hwnd.h"

namespace vuna {

// Who runs the program, as the elevation services ask it; tests put their own answers in.
struct ElevationIdentity {
    bool (*isElevated)() = nullptr;
    bool (*isUserAdministrator)() = nullptr;
};
// Null members go back to the platform's answers.
void SetElevationIdentity(const ElevationIdentity& identity);

// The program runs with administrator rights (effective user id 0).
bool IsRunningAsAdmin();
// The user could have them: a member of an administrators' group.
bool IsUserAdministrator();
// Starts the program's own executable again with elevation, unless it runs elevated already.
// The caller ends the running instance. False when nothing was started.
bool RestartElevated(plat::Hwnd owner);
// Starts file with the parameters, elevated unless the program is already. The parameters are
// split into separate arguments (SplitParameters) and never handed to a shell. One attempt; a
// failure writes one debug-log line and gives false.
bool RunElevated(std::u16string_view file, std::u16string_view parameters);
// Command-line text to arguments: blanks separate, double quotes group, a backslash before a
// quote escapes it (2n backslashes and a quote give n backslashes and a grouping quote, 2n + 1
// give n and a literal quote); other backslashes stand as they are.
std::vector<std::u16string> SplitParameters(std::u16string_view parameters);

}  // namespace vuna
