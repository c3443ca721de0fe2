#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuna {

// One error a script engine reported (or a .NET compile error, which comes resolved).
struct ScriptError {
    int32_t Line = -1;      // as the engine counts, across all text fed to it; -1: no position
    int32_t FileLine = -1;  // 1-based in the macro file; -1 until resolved
    int32_t Column = -1;
    bool Resolved = false;
    std::u16string Source;
    std::u16string Description;
    std::u16string File;
    std::u16string SourceText;
};

// The errors of the process in the order they arrived. User-interface thread only.
class ScriptErrorList {
public:
    static ScriptErrorList& Instance();

    // Throws std::length_error ("list too long") beyond the largest count.
    void Append(ScriptError error);
    void Clear() { m_errors.clear(); }
    int32_t Count() const { return int32_t(m_errors.size()); }
    ScriptError& At(int32_t index) { return m_errors.at(size_t(index)); }
    const std::vector<ScriptError>& Errors() const { return m_errors; }

private:
    std::vector<ScriptError> m_errors;
};

}  // namespace vuna
