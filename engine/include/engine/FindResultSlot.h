#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CallbackEvent.h"
#include "engine/FindMatch.h"

namespace vuna {

// One kept find result of a line file: slot 0 holds what the view shows, other numbers belong to
// queries. Filled by VirtualLineFile::CommitFindResults from the running find result.
struct FindResultSlot {
    // Everything empty or 0, a new request id, valid.
    FindResultSlot();

    std::vector<FindMatch> matches;  // in file order
    std::vector<std::int64_t> expressionCounts;
    // The wrapped part comes first: this is also the index of the first match from the start on.
    std::int64_t matchesBeforeStart = 0;
    std::int64_t matchesFromStart = 0;
    CallbackEvent::Guid requestId{};
    std::int64_t totalCount = 0;  // of a count-only request
    std::int64_t cutLines = 0;    // lines the regex limits left unsearched (they hold no match)
    std::vector<std::u16string> messages;
    std::vector<std::u16string> valueTexts;  // valueTexts[i]: the text that value index i stands for
    std::vector<std::int64_t> valueCounts;
    std::vector<std::int32_t> perExpression;
    std::int32_t valueType = 0;
    std::uint16_t percent = 0;
    std::uint8_t canceled = 0;
    std::uint8_t valid = 1;
    // The messages differ from what CopyFindInfoLines last handed out; a new slot has none yet.
    std::uint8_t messagesChanged = 1;
    double elapsedSeconds = -1.0;  // negative while not measured
    double bytesPerSecond = 0.0;
};

// What a results pane reads of slot 0 at once, taken under the find-result lock.
struct FindResultSummary {
    std::int64_t matchesBeforeStart = 0;
    std::int64_t matchesFromStart = 0;
    std::uint16_t percent = 0;
    bool canceled = false;
    double elapsedSeconds = -1.0;
    double bytesPerSecond = 0.0;
};

// The value of a hexadecimal digit ("0"-"9", "A"-"F", "a"-"f"); 0 for any other character.
std::uint8_t HexNibble(char16_t c);

// 32 upper-case hexadecimal digits, two per byte in byte order, high nibble first.
std::u16string RequestIdText(const CallbackEvent::Guid& id);
// The id a text of exactly 32 characters spells (a character that is no hex digit gives 0);
// any other length gives the all-zero id.
CallbackEvent::Guid RequestIdFromText(std::u16string_view text);

}  // namespace vuna
