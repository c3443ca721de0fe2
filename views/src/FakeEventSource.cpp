/*
 * Reads event records from a text file, one per line, as five tab-separated fields: type, event
 * id, time, source and message. Open runs the whole file through ReadLine and ParseLine to set
 * m_count, then rewinds so that Next can deliver the same records in order. Both passes skip lines
 * that ParseLine rejects, so the count agrees with what Next yields. ForSelection chooses between
 * this reader and the journal one by the "fake:" prefix.
 */
#include "views/FakeEventSource.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "orvik/TextConvert.h"
#include "views/JournalEventSource.h"

namespace vuna {

namespace {

template <class T>
bool Number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole field must be a number: "12" passes, "12x" and an empty field fail.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            // An unknown escape such as \q keeps its backslash, and \\n becomes a backslash
            // followed by n.
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            return true;
        }
        line += char(c);
    }
    // A last line without a line feed still counts; nothing after the final line feed does not.
    return !line.empty();
}

}  // namespace

FakeEventSource::~FakeEventSource() {
    if (m_file) {
        std::fclose(m_file);
    }
}

bool FakeEventSource::ParseLine(const std::string& line, EventRecord& record) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (fields.size() < 4) {
        const size_t tab = text.find('\t', at);
        if (tab == std::string_view::npos) {
            return false;
        }
        fields.push_back(text.substr(at, tab - at));
        at = tab + 1;
    }
    // The fifth field takes the rest of the line, so further tabs stay in the message.
    fields.push_back(text.substr(at));
    EventRecord parsed;
    if (!Number(fields[0], parsed.type) || !Number(fields[1], parsed.eventId) ||
        !Number(fields[2], parsed.timeGenerated)) {
        return false;
    }
    parsed.source = Orvik::fromUtf8(fields[3]);
    parsed.message = Orvik::fromUtf8(Unescape(fields[4]));
    // The caller's record changes only once every field has parsed.
    record = std::move(parsed);
    return true;
}

bool FakeEventSource::Open(const std::u16string& selection) {
    if (m_file) {
        std::fclose(m_file);
    }
    m_count = 0;
    const std::u16string path = selection.starts_with(u"fake:") ? selection.substr(5) : selection;
    m_file = std::fopen(Orvik::toUtf8(path).c_str(), "rb");
    if (!m_file) {
        return false;
    }
    std::string line;
    EventRecord record;
    while (ReadLine(m_file, line)) {
        m_count += ParseLine(line, record) ? 1 : 0;
    }
    std::rewind(m_file);
    return true;
}

bool FakeEventSource::Next(EventRecord& record) {
    std::string line;
    while (m_file && ReadLine(m_file, line)) {
        if (ParseLine(line, record)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<EventSource> FakeEventSource::ForSelection(const std::u16string& selection) {
    if (selection.starts_with(u"fake:")) {
        return std::make_unique<FakeEventSource>();
    }
    return std::make_unique<JournalEventSource>();
}

}  // namespace vuna
