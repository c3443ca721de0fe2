#pragma once

#include <cstdint>

namespace vuna {

// Where one record of the event-log view's files stands: the record of line n is entry n.
struct EventLogIndexEntry {
    uint16_t eventType = 0;
    uint32_t eventId = 0;
    // Bytes before the record's line in the line file, and before its message in the message file.
    uint64_t lineOffset = 0;
    uint64_t messageOffset = 0;
    // Bytes of the message with its line feed; 0 for a record without a message.
    uint32_t messageLength = 0;
};

}  // namespace vuna
