#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vuna {

enum eCallbackEvent : std::int32_t {
    eCallbackEvent_AsyncActionStarted = 0,
    eCallbackEvent_AsyncActionProgress = 1,
    eCallbackEvent_AsyncActionFinished = 2,
    eCallbackEvent_TriggerMatched = 3,
    eCallbackEvent_FileChanged = 4,
    eCallbackEvent_Connected = 5,
    eCallbackEvent_StoreOffsets = 6,
};

enum eAsyncActionType : std::int32_t {
    eAsyncActionType_None = 0,
    eAsyncActionType_DeltaTimeSearch = 1,
    eAsyncActionType_CollectDeltaTimes = 2,
    eAsyncActionType_SplitThreads = 3,
    eAsyncActionType_Find = 4,
    eAsyncActionType_Count = 5,
    eAsyncActionType_LineInfo = 6,
    eAsyncActionType_Filter = 7,
};

// The name of the enumerator; "<UNEXPECTED EVENT>" / "eAsyncActionType_None" outside the table.
const char* CallbackEventName(std::int32_t kind);
const char* AsyncActionTypeName(std::int32_t type);

// What a line file tells its view. The view copies it; the sender keeps its own.
struct CallbackEvent {
    using Guid = std::array<std::uint8_t, 16>;

    std::int32_t sequence = 0;  // NextSequence() of the sender
    eCallbackEvent kind = eCallbackEvent_AsyncActionStarted;
    Guid fileId{};     // filled in by the file when it sends the event
    Guid requestId{};  // find and count only
    eAsyncActionType action = eAsyncActionType_None;
    std::int32_t one = 1;
    std::u16string text;
    std::u16string secondText;
    bool canceled = false;
    bool complete = false;  // line information of the whole file is known
    std::uint16_t percent = 0;
    std::int64_t value = 0;
    std::int64_t zero = 0;
    std::int32_t requestNumber = -1;
    // Finished find, count and filter: lines a regular expression's limits cut short.
    std::int64_t cutLines = 0;
    std::int32_t error = 0;  // errno of what made the action fail (canceled is set too)

    // The process-wide running number; the first event gets 1.
    static std::int32_t NextSequence();
};

}  // namespace vuna
