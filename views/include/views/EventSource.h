#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vuna {

// One record of a system log as the event-log view reads it.
struct EventRecord {
    // 1 error, 2 warning, 4 information, 8 audit success, 16 audit failure; 0 none.
    uint16_t type = 0;
    uint32_t eventId = 0;
    // Seconds since 1970-01-01 UTC.
    int64_t timeGenerated = 0;
    std::u16string source;
    std::u16string message;
};

// Where the records of a system log come from: the journal, or a stand-in for tests. Read from
// one thread at a time.
class EventSource {
public:
    virtual ~EventSource() = default;
    // False when the selection cannot be read at all.
    virtual bool Open(const std::u16string& selection) = 0;
    // The next record in reading order; false at the end.
    virtual bool Next(EventRecord& record) = 0;
    // How many records there are, when the source knows it without reading them; else 0.
    virtual uint64_t Count() { return 0; }
};

// Makes the source that reads a selection; the event-log reader uses the journal unless a test
// installs another.
using EventSourceFactory = std::function<std::unique_ptr<EventSource>(const std::u16string& selection)>;

}  // namespace vuna
