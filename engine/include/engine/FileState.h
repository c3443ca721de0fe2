#pragma once

#include <cstdint>

namespace vuna {

// Result of one change check of a watched file.
enum FileState : std::int32_t {
    eFileState_Unknown = 0,
    eFileState_Unchanged = 1,
    eFileState_Continued = 2,  // the file grew
    eFileState_Deleted = 3,
    eFileState_Recreated = 4,  // replaced, truncated, rewritten, or its section start moved: read anew
};

// "Unknown", "Unchanged", "Continued", "Deleted", "Recreated"; "Invalid state" for other values.
const char16_t* FileStateName(std::int32_t state);

}  // namespace vuna
