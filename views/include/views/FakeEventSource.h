#pragma once

#include <cstdio>
#include <string>

#include "views/EventSource.h"

namespace vuna {

// A system log read from a text file, for tests and the test window: one record a line with
// five fields separated by tabs, type, event id, time (seconds since 1970, UTC), source and
// message. In the message "\n", "\t" and "\\" stand for a line feed, a tab and a backslash. A
// line that does not have five fields with numbers in the first three is skipped.
class FakeEventSource : public EventSource {
public:
    FakeEventSource() = default;
    ~FakeEventSource() override;
    FakeEventSource(const FakeEventSource&) = delete;
    FakeEventSource& operator=(const FakeEventSource&) = delete;

    // The selection is the file's path, with or without the prefix "fake:".
    bool Open(const std::u16string& selection) override;
    bool Next(EventRecord& record) override;
    uint64_t Count() override { return m_count; }

    // The factory of the test window and the tests: "fake:PATH" this source over PATH, any other
    // selection the journal.
    static std::unique_ptr<EventSource> ForSelection(const std::u16string& selection);
    // One line of the file as a record; false for a line that holds none.
    static bool ParseLine(const std::string& line, EventRecord& record);

private:
    std::FILE* m_file = nullptr;
    uint64_t m_count = 0;
};

}  // namespace vuna
