/*
 * Reads event records from the systemd journal. Open turns the selection into journal flags or
 * field matches and places the reader before the first entry; each Next then steps to one entry
 * and fills a record from its fields. m_journal is null whenever no journal is open, and Next then
 * returns false. The destructor and a repeated Open close the handle.
 */
#include "views/JournalEventSource.h"

#include <systemd/sd-journal.h>

#include <charconv>
#include <string_view>

#include "orvik/TextConvert.h"

namespace vuna {

namespace {

// The value of FIELD in the current entry; empty when the entry has none.
std::string_view FieldValue(sd_journal* journal, const char* field) {
    const void* data = nullptr;
    size_t length = 0;
    if (sd_journal_get_data(journal, field, &data, &length) < 0 || !data) {
        return {};
    }
    // The journal returns the data as "FIELD=value", so the name and the first equals sign are cut
    // off; the value may contain more of them.
    const std::string_view whole(static_cast<const char*>(data), length);
    const size_t equals = whole.find('=');
    return equals == std::string_view::npos ? std::string_view() : whole.substr(equals + 1);
}

// Accepts capitals, digits and underscores, with no digit in front, so "_PID" passes while "pid"
// and "1A" fail.
bool IsFieldName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

JournalEventSource::~JournalEventSource() {
    if (m_journal) {
        sd_journal_close(m_journal);
    }
}

// Splits the selection at spaces: "_PID=1  PRIORITY=3" gives two matches, and a value cannot
// contain a space. One bad word or an empty selection gives false, and matches may then hold the
// words before the bad one.
bool JournalEventSource::ParseMatches(const std::u16string& selection, std::vector<std::string>& matches) {
    matches.clear();
    const std::string text = Orvik::toUtf8(selection);
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = text.find_first_not_of(' ', at);
        if (begin == std::string::npos) {
            break;
        }
        const size_t end = std::min(text.find(' ', begin), text.size());
        const std::string word = text.substr(begin, end - begin);
        const size_t equals = word.find('=');
        if (equals == std::string::npos || !IsFieldName(std::string_view(word).substr(0, equals))) {
            return false;
        }
        matches.push_back(word);
        at = end;
    }
    return !matches.empty();
}

// Maps syslog priorities to event types: 0 to 3 give 1, 4 gives 2, and the rest give 4, as does a
// missing or malformed value.
uint16_t JournalEventSource::TypeOfPriority(std::string_view priority) {
    int value = -1;
    const auto [end, error] = std::from_chars(priority.data(), priority.data() + priority.size(), value);
    if (error != std::errc() || end != priority.data() + priority.size()) {
        return 4;
    }
    if (value >= 0 && value <= 3) {
        return 1;
    }
    return value == 4 ? 2 : 4;
}

bool JournalEventSource::Open(const std::u16string& selection) {
    if (m_journal) {
        sd_journal_close(m_journal);
        m_journal = nullptr;
    }
    std::vector<std::string> matches;
    int flags = SD_JOURNAL_LOCAL_ONLY;
    if (selection == u"System") {
        flags |= SD_JOURNAL_SYSTEM;
    } else if (selection == u"Application") {
        flags |= SD_JOURNAL_CURRENT_USER;
    } else if (!ParseMatches(selection, matches)) {
        return false;
    }
    if (sd_journal_open(&m_journal, flags) < 0) {
        m_journal = nullptr;
        return false;
    }
    for (const std::string& match : matches) {
        // If one match cannot be added the journal is closed again, since reading on would return
        // entries that the selection excludes.
        if (sd_journal_add_match(m_journal, match.data(), match.size()) < 0) {
            sd_journal_close(m_journal);
            m_journal = nullptr;
            return false;
        }
    }
    // This only sets the position; the first sd_journal_next in Next moves onto the first entry.
    sd_journal_seek_head(m_journal);
    return true;
}

bool JournalEventSource::Next(EventRecord& record) {
    // A failed step (a journal file rotated away under us) ends the reading like its end.
    if (!m_journal || sd_journal_next(m_journal) <= 0) {
        return false;
    }
    record = EventRecord();
    uint64_t usec = 0;
    if (sd_journal_get_realtime_usec(m_journal, &usec) >= 0) {
        record.timeGenerated = int64_t(usec / 1000000u);
    }
    record.type = TypeOfPriority(FieldValue(m_journal, "PRIORITY"));
    const std::string_view pid = FieldValue(m_journal, "_PID");
    uint32_t id = 0;
    // A missing or unreadable process id leaves id at 0.
    std::from_chars(pid.data(), pid.data() + pid.size(), id);
    record.eventId = id;
    std::string_view source = FieldValue(m_journal, "SYSLOG_IDENTIFIER");
    if (source.empty()) {
        source = FieldValue(m_journal, "_COMM");
    }
    // The view points into journal memory that the next field lookup may invalidate, so it is
    // converted before MESSAGE is fetched.
    record.source = Orvik::fromUtf8(source);
    record.message = Orvik::fromUtf8(FieldValue(m_journal, "MESSAGE"));
    return true;
}

}  // namespace vuna
