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

// Why a running action is cancelled.
enum eCancelReason : std::int32_t {
    eCancelReason_MakeRoom = 0,  // a find, search or collect is queued in its place
    eCancelReason_Stop = 1,      // the user stopped it, or the file changed under it
    eCancelReason_Exit = 2,      // the background threads stop
};

// Commands of the update checker.
enum eAsyncCommand : std::int32_t {
    eAsyncCommand_stopAndExit = 0,
    eAsyncCommand_connect = 1,
    eAsyncCommand_disconnect = 2,
    eAsyncCommand_check = 3,
};

}  // namespace vuna
