#pragma once

#include <string>
#include <vector>

#include "views/EventSource.h"

struct sd_journal;

namespace vuna {

// The systemd journal as a system log. The selection "System" is the system journal,
// "Application" the current user's; any other text is a list of journal matches "FIELD=value"
// separated by blanks, over every local journal. A record's type follows its PRIORITY (0 to 3
// error, 4 warning, 5 to 7 information), its event id is _PID, its source SYSLOG_IDENTIFIER or
// else _COMM, its message MESSAGE.
class JournalEventSource : public EventSource {
public:
    JournalEventSource() = default;
    ~JournalEventSource() override;
    JournalEventSource(const JournalEventSource&) = delete;
    JournalEventSource& operator=(const JournalEventSource&) = delete;

    bool Open(const std::u16string& selection) override;
    bool Next(EventRecord& record) override;

    // The matches of a selection other than "System" and "Application"; false for a word that
    // is no "FIELD=value" (a field of upper-case letters, digits and '_', not starting with a
    // digit).
    static bool ParseMatches(const std::u16string& selection, std::vector<std::string>& matches);
    // The event type of a PRIORITY text; information for a missing or unreadable one.
    static uint16_t TypeOfPriority(std::string_view priority);

private:
    sd_journal* m_journal = nullptr;
};

}  // namespace vuna
