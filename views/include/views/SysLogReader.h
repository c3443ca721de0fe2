#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "views/EventLogIndexEntry.h"
#include "views/EventSource.h"

namespace vuna {

class BufferedUtf8Writer;

// Reads every record of a system log into two temporary UTF-8 files, one line per record in the
// first, the message texts in the second, and keeps an index of the records so that the
// event-log view can show a line's message. Reading runs once, on a worker thread; everything
// else after it, on the user-interface thread. The files go with the last reference.
class SysLogReader {
public:
    // The records are written in batches of about this many bytes.
    static constexpr size_t kRecordBufferSize = 262144;
    static constexpr size_t kInitialIndexCapacity = 128;

    SysLogReader() = default;
    ~SysLogReader();
    SysLogReader(const SysLogReader&) = delete;
    SysLogReader& operator=(const SysLogReader&) = delete;

    // Reads the log the selection names (see JournalEventSource) into new temporary ".txt" files;
    // progress (0 to 100) and stop are the background operation's. False, with no files
    // written, when the log cannot be opened, and false, with the files removed, when they could
    // not be written; a stop keeps what was read.
    bool ReadLog(const std::u16string& sourceName, std::atomic<uint16_t>* progress, std::atomic<bool>* stop);
    // Appends the index entries, the lines and the messages of the records; the number written.
    size_t WriteRecords(const std::vector<EventRecord>& records, BufferedUtf8Writer& lineWriter,
                        BufferedUtf8Writer& messageWriter);
    // The text of a message from its insertion strings; empty without any. The journal keeps
    // messages formatted, so without a message module the strings are the text.
    std::u16string FormatEventMessage(uint32_t messageId, const std::vector<std::u16string>& strings,
                                      const std::u16string& eventSource);
    // Replaces every "%%n" by the text of parameter message n; a reference whose message has no
    // text stays as it stands, and a text without "%" is returned unchanged.
    std::u16string ExpandParameterMessages(const std::u16string& text, const std::u16string& eventSource);
    // Message files have no counterpart in the journal: an event source is noted once, with no
    // module, and no module is found.
    void LoadMessageModules(const std::u16string& eventSource);
    const void* GetMessageModule(const std::u16string& eventSource);
    // The message of record index with its line feed, read back from the message file; empty
    // outside the index, for a record without a message, or when the file cannot be read.
    std::u16string GetMessageText(int64_t index) const;

    // The line of a record as the line file holds it, line feed included.
    static std::u16string FormatRecordLine(const EventRecord& record);
    // The 13-character text of a type; empty for a type outside the table.
    static std::u16string_view TypeText(uint16_t type);

    const std::u16string& GetSourceName() const { return m_sourceName; }
    const std::u16string& GetLineFilePath() const { return m_lineFilePath; }
    const std::u16string& GetMessageFilePath() const { return m_messageFilePath; }
    size_t IndexCount() const { return m_indexCount; }
    size_t IndexCapacity() const { return m_index.size(); }
    // Null outside the index.
    const EventLogIndexEntry* IndexEntry(int64_t index) const;

    // The factory ReadLog takes its source from; an empty one puts the journal back. Set it
    // before a view reads.
    static void SetSourceFactory(EventSourceFactory factory);

private:
    void AppendIndexEntry(const EventLogIndexEntry& entry);
    void RemoveFiles();

    std::u16string m_sourceName;
    std::u16string m_lineFilePath;
    std::u16string m_messageFilePath;
    // Capacity is the vector's size: it starts at kInitialIndexCapacity and doubles, zero-filled.
    std::vector<EventLogIndexEntry> m_index;
    size_t m_indexCount = 0;
    std::vector<EventRecord> m_recordBuffer;
    // Event source -> the message modules found for it (none, here).
    std::map<std::u16string, std::vector<const void*>> m_messageModules;
};

}  // namespace vuna
