#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// Writes "VunaMacros.sln" and "VunaMacros.csproj" into folder/sln so the .NET macros open as one
// project in Visual Studio: the project lists codeFiles in their order and targets
// "v" + frameworkVersion ("v4.6.1" when it is empty). Each file is replaced only when its content
// changed; the first call in the process shows the solution in the file manager. False when either
// file was not written ("sln" is created, its parent is not).
bool writeMacroProject(std::u16string_view folder, const std::vector<std::u16string>& codeFiles,
                       std::u16string_view frameworkVersion);

}  // namespace vuna
