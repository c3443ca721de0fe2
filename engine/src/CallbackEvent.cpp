/*
 * Gives names to the numbers of callback events and asynchronous actions, and hands out sequence
 * numbers for events.
 */
#include "engine/CallbackEvent.h"

#include <atomic>

namespace vuna {

const char* CallbackEventName(std::int32_t kind) {
    static const char* const names[] = {
        "eCallbackEvent_AsyncActionStarted",  "eCallbackEvent_AsyncActionProgress",
        "eCallbackEvent_AsyncActionFinished", "eCallbackEvent_TriggerMatched",
        "eCallbackEvent_FileChanged",         "eCallbackEvent_Connected",
        "eCallbackEvent_StoreOffsets"};
    // The number is the index into the table, so the order of the names is fixed and a new one
    // needs the bound raised too. Negative and larger values get the fallback text.
    return kind >= 0 && kind < 7 ? names[kind] : "<UNEXPECTED EVENT>";
}

const char* AsyncActionTypeName(std::int32_t type) {
    static const char* const names[] = {"eAsyncActionType_None",
                                        "eAsyncActionType_DeltaTimeSearch",
                                        "eAsyncActionType_CollectDeltaTimes",
                                        "eAsyncActionType_SplitThreads",
                                        "eAsyncActionType_Find",
                                        "eAsyncActionType_Count",
                                        "eAsyncActionType_LineInfo",
                                        "eAsyncActionType_Filter"};
    return type >= 0 && type < 8 ? names[type] : "eAsyncActionType_None";
}

std::int32_t CallbackEvent::NextSequence() {
    // One counter serves all threads; the first number handed out is 1.
    static std::atomic<std::int32_t> counter{0};
    return ++counter;
}

}  // namespace vuna
