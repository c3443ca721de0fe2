#pragma once

#include <cstdint>

namespace vuna {

// Codes of the action queue of a line file.
enum eAsyncAction : std::int32_t {
    eAsyncAction_none = -1,
    eAsyncAction_exit = 0,
    eAsyncAction_init = 1,
    eAsyncAction_lines = 2,
    eAsyncAction_append = 4,
    eAsyncAction_find = 5,
    eAsyncAction_search = 6,
    eAsyncAction_filter = 7,
    eAsyncAction_collect = 8,
    eAsyncAction_clear = 9,
    eAsyncAction_reset = 10,
};

// Commands of the update checker.
enum eAsyncCommand : std::int32_t {
    eAsyncCommand_stopAndExit = 0,
    eAsyncCommand_connect = 1,
    eAsyncCommand_disconnect = 2,
    eAsyncCommand_check = 3,
};

}  // namespace vuna
