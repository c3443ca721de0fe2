#pragma once

#include <optional>
#include <string>

#include "platform/automation/Hresult.h"

namespace plat::aut {

// The error information a member leaves for its caller, one per thread.
struct ErrorRecord {
    std::u16string description;
    std::u16string source;
    std::u16string interfaceName;
    HRESULT code = S_OK;

    // Replaces the calling thread's record.
    static void Set(ErrorRecord record);
    // Gives the calling thread's record and clears it.
    static std::optional<ErrorRecord> Take();
    static void Clear();
};

}  // namespace plat::aut
