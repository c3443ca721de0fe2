#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// The calling thread's record of its last failure: an error number (0 where the failure has none)
// and a zero-terminated text. A thread that never set an error reads code 0 and an empty text.
struct LastError {
    static constexpr int kTextSize = 2048;
    static constexpr int kMaxTextLength = 1022;

    std::int32_t code;
    char16_t text[kTextSize];
};

ORVIK_C_API void clearLastError();
// Valid for the life of the calling thread.
ORVIK_C_API const LastError& getLastError();
// Stores the code and the text, cut to at most kMaxTextLength units (never in the middle of a
// surrogate pair). A null text stores an empty one.
ORVIK_C_API void setLastError(int code, const char16_t* text);
