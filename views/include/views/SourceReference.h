#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuna {

// A file and line named by a line of pane text: a .NET stack frame ("at X in <file>:line 42") or
// a compiler message ("<file>(17) : error X"). Each separator must occur exactly once; the line
// is the leading number after it, 0 when there is none.
struct SourceReference {
    std::u16string file;
    int32_t line = 0;
};
std::optional<SourceReference> ParseSourceReference(std::u16string_view text);

// Starts the configured editor (EditorPath) as [editor, file, "-n<line>"], an argument vector and
// never a shell line. Only an existing regular file is opened: pane text can hold anything, and a
// folder, a device or a missing file opens nothing. False when nothing was started.
bool OpenInEditor(const std::u16string& file, int32_t line);

}  // namespace vuna
