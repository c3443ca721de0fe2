#include "views/SysLogReader.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"
#include "views/BufferedUtf8Writer.h"
#include "views/JournalEventSource.h"

namespace vuna {

namespace {

std::mutex g_factoryLock;
EventSourceFactory g_factory;  // g_factoryLock

std::unique_ptr<EventSource> MakeSource(const std::u16string& selection) {
    EventSourceFactory factory;
    {
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = g_factory;
    }
    if (factory) {
        return factory(selection);
    }
    return std::make_unique<JournalEventSource>();
}

// What a record takes of the record buffer.
size_t RecordBytes(const EventRecord& record) {
    return sizeof(EventRecord) + 2 * (record.source.size() + record.message.size());
}

}  // namespace

void SysLogReader::SetSourceFactory(EventSourceFactory factory) {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

SysLogReader::~SysLogReader() {
    RemoveFiles();
    m_messageModules.clear();
}

void SysLogReader::RemoveFiles() {
    for (std::u16string* path : {&m_lineFilePath, &m_messageFilePath}) {
        if (!path->empty() && FileSystem::existsFile(*path)) {
            FileSystem::removeFile(*path);
        }
        path->clear();
    }
}

std::u16string_view SysLogReader::TypeText(uint16_t type) {
    switch (type) {
        case 1:
            return u"Error        ";
        case 2:
            return u"Warning      ";
        case 4:
            return u"Information  ";
        case 8:
            return u"Audit success";
        case 16:
            return u"Audit failure";
        default:
            return u"";
    }
}

std::u16string SysLogReader::FormatRecordLine(const EventRecord& record) {
    const std::time_t seconds = std::time_t(record.timeGenerated);
    std::tm local{};
    std::u16string date;
    if (localtime_r(&seconds, &local)) {
        date = Orvik::format(u"%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    }
    return Orvik::format(u"%s %s (%d) \"%s\"\n", date, TypeText(record.type), int(record.eventId & 0xFFFFu),
                         record.source);
}

void SysLogReader::AppendIndexEntry(const EventLogIndexEntry& entry) {
    if (m_indexCount == m_index.size()) {
        size_t capacity = m_index.empty() ? kInitialIndexCapacity : m_index.size();
        while (capacity <= m_indexCount) {
            capacity *= 2;
        }
        m_index.resize(capacity);
    }
    m_index[m_indexCount++] = entry;
}

const EventLogIndexEntry* SysLogReader::IndexEntry(int64_t index) const {
    if (index < 0 || uint64_t(index) >= m_indexCount) {
        return nullptr;
    }
    return &m_index[size_t(index)];
}

bool SysLogReader::ReadLog(const std::u16string& sourceName, std::atomic<uint16_t>* progress,
                           std::atomic<bool>* stop) {
    RemoveFiles();
    m_index.clear();
    m_indexCount = 0;
    m_sourceName = sourceName;
    std::unique_ptr<EventSource> source = MakeSource(sourceName);
    if (!source || !source->Open(sourceName)) {
        return false;
    }
    m_lineFilePath = FileSystem::getTempFileName(u".txt", true);
    m_messageFilePath = FileSystem::getTempFileName(u".txt", true);
    BufferedUtf8Writer lineWriter;
    BufferedUtf8Writer messageWriter;
    if (m_lineFilePath.empty() || m_messageFilePath.empty() ||
        !lineWriter.Open(Orvik::toUtf8(m_lineFilePath)) ||
        !messageWriter.Open(Orvik::toUtf8(m_messageFilePath))) {
        lineWriter.Close();
        messageWriter.Close();
        RemoveFiles();
        return false;
    }
    const uint64_t total = source->Count();
    uint64_t done = 0;
    m_recordBuffer.clear();
    size_t buffered = 0;
    const auto flush = [&] {
        done += WriteRecords(m_recordBuffer, lineWriter, messageWriter);
        m_recordBuffer.clear();
        buffered = 0;
        if (progress && total > 0) {
            progress->store(uint16_t(std::min<uint64_t>(done * 100 / total, 100)));
        }
    };
    EventRecord record;
    while (!(stop && stop->load(std::memory_order_relaxed)) && source->Next(record)) {
        buffered += RecordBytes(record);
        m_recordBuffer.push_back(std::move(record));
        if (buffered >= kRecordBufferSize) {
            flush();
        }
    }
    flush();
    m_recordBuffer.shrink_to_fit();
    source.reset();
    const bool linesWritten = lineWriter.Close();
    const bool messagesWritten = messageWriter.Close();
    if (!linesWritten || !messagesWritten) {
        // A full disk: a line file cut short would pair lines with the wrong messages.
        RemoveFiles();
        m_index.clear();
        m_indexCount = 0;
        return false;
    }
    return true;
}

size_t SysLogReader::WriteRecords(const std::vector<EventRecord>& records, BufferedUtf8Writer& lineWriter,
                                  BufferedUtf8Writer& messageWriter) {
    size_t written = 0;
    for (const EventRecord& record : records) {
        EventLogIndexEntry entry;
        entry.eventType = record.type;
        entry.eventId = record.eventId;
        entry.lineOffset = lineWriter.BytesWritten();
        entry.messageOffset = messageWriter.BytesWritten();
        AppendIndexEntry(entry);
        lineWriter.Write(FormatRecordLine(record));
        std::vector<std::u16string> strings;
        if (!record.message.empty()) {
            strings.push_back(record.message);
        }
        std::u16string message = FormatEventMessage(record.eventId, strings, record.source);
        if (!message.empty()) {
            message = ExpandParameterMessages(message, record.source);
            messageWriter.Write(Orvik::format(u"%s\n", message));
            m_index[m_indexCount - 1].messageLength =
                uint32_t(messageWriter.BytesWritten() - m_index[m_indexCount - 1].messageOffset);
        }
        ++written;
    }
    return written;
}

std::u16string SysLogReader::FormatEventMessage(uint32_t messageId,
                                                const std::vector<std::u16string>& strings,
                                                const std::u16string& eventSource) {
    (void)messageId;
    if (strings.empty()) {
        return {};
    }
    if (GetMessageModule(eventSource) == nullptr) {
        std::u16string text;
        for (const std::u16string& s : strings) {
            if (!text.empty()) {
                text += u' ';
            }
            text += s;
        }
        return text;
    }
    return {};
}

std::u16string SysLogReader::ExpandParameterMessages(const std::u16string& text,
                                                     const std::u16string& eventSource) {
    if (text.find(u'%') == std::u16string::npos) {
        return text;
    }
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 1 >= text.size() || text[i + 1] < u'0' || text[i + 1] > u'9') {
            continue;
        }
        uint64_t n = 0;
        size_t k = i + 1;
        for (; k < text.size() && text[k] >= u'0' && text[k] <= u'9'; ++k) {
            n = std::min<uint64_t>(n * 10 + uint64_t(text[k] - u'0'), 0xFFFFFFFFu);
        }
        numbers.push_back(uint32_t(n));
        i = k - 1;
    }
    std::u16string result = text;
    for (const uint32_t n : numbers) {
        const std::u16string replacement = FormatEventMessage(n, {}, eventSource);
        if (replacement.empty()) {
            // No text for the parameter: the reference is the best the message has.
            continue;
        }
        const std::u16string reference = Orvik::format(u"%%%%%d", int64_t(n));
        for (size_t at = result.find(reference); at != std::u16string::npos;
             at = result.find(reference, at + replacement.size())) {
            result.replace(at, reference.size(), replacement);
        }
    }
    return result;
}

void SysLogReader::LoadMessageModules(const std::u16string& eventSource) {
    // Once per source: the journal has no message files to load for it.
    m_messageModules.try_emplace(eventSource);
}

const void* SysLogReader::GetMessageModule(const std::u16string& eventSource) {
    LoadMessageModules(eventSource);
    const auto found = m_messageModules.find(eventSource);
    if (found == m_messageModules.end() || found->second.empty()) {
        return nullptr;
    }
    return found->second.front();
}

std::u16string SysLogReader::GetMessageText(int64_t index) const {
    const EventLogIndexEntry* entry = IndexEntry(index);
    if (!entry || entry->messageLength == 0 || m_messageFilePath.empty()) {
        return {};
    }
    std::FILE* file = std::fopen(Orvik::toUtf8(m_messageFilePath).c_str(), "rb");
    if (!file) {
        return {};
    }
    std::string bytes(entry->messageLength, '\0');
    size_t got = 0;
    if (fseeko(file, off_t(entry->messageOffset), SEEK_SET) == 0) {
        got = std::fread(bytes.data(), 1, bytes.size(), file);
    }
    std::fclose(file);
    bytes.resize(got);
    return Orvik::fromUtf8(bytes);
}

}  // namespace vuna
