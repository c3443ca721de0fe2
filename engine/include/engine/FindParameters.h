#pragma once

#include <cstdint>
#include <vector>

#include "engine/CallbackEvent.h"
#include "engine/FindExpression.h"

namespace vuna {

// How the first capture group of a regular expression becomes a match's value.
enum eFindValueType : std::int32_t {
    eFindValue_None = 0,
    eFindValue_Text = 1,  // index into the file's value dictionary
    eFindValue_Decimal = 2,
    eFindValue_Hex = 3,
    eFindValue_Float = 4,  // the bits of a double
};

// One find request, built by the caller and copied whole into the file by PrepareFind.
struct FindParameters {
    std::int32_t slot = 0;            // result slot; 0 = the view's find results
    CallbackEvent::Guid requestId{};  // zero for plain finds
    // Where the search starts (relative to the section); it wraps around back to here.
    std::int64_t startPosition = 0;
    std::int64_t maxMatches = 1000;   // stored matches after which no further chunks are searched
    std::int64_t secondLimit = 1000;  // carried, not read
    // Above 0 only every (skipCount + 1)-th match is stored; not with text values.
    std::int64_t skipCount = 0;
    std::int32_t valueType = eFindValue_None;
    std::uint8_t option1 = 0;  // carried, not read
    bool distanceRules = false;
    bool allInOneLine = false;
    std::uint8_t option4 = 0;  // carried, not read
    std::uint8_t option5 = 0;  // carried, not read
    bool countOnly = false;
    // Set with countOnly: only whether each file matches is asked (the find-files content search).
    bool fileCheckOnly = false;
    std::uint8_t option7 = 1;  // carried, not read
    bool bytePattern = false;  // the first expression's text is a byte string in hex digits
    std::vector<FindExpression> expressions;
};

}  // namespace vuna
