/*
 * Turns a file state value into a fixed English name for display or logs; an unlisted value gives
 * "Invalid state", so the result is not null.
 */
#include "engine/FileState.h"

namespace vuna {

const char16_t* FileStateName(std::int32_t state) {
    switch (state) {
        case eFileState_Unknown:
            return u"Unknown";
        case eFileState_Unchanged:
            return u"Unchanged";
        case eFileState_Continued:
            return u"Continued";
        case eFileState_Deleted:
            return u"Deleted";
        case eFileState_Recreated:
            return u"Recreated";
        default:
            return u"Invalid state";
    }
}

}  // namespace vuna
