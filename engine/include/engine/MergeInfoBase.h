#pragma once

#include <cstdint>
#include <string>

namespace vuna {

class BufferedFileWriter;

// One input of a merge by time stamp: reads its file in chunks, finds its entries (a time-stamped
// line and the unstamped lines after it) and writes them to the merge's writer when asked.
class MergeInfoBase {
public:
    struct Entry {
        std::int64_t time = -1;           // -1: none
        std::int64_t lineStart = -1;      // offsets into the buffer; -1: not in it
        std::int64_t nextLineStart = -1;  // after the stamped line's line feed; -1: not read yet
    };
    enum State { kSeeking = 0, kBetween = 1, kReady = 2 };

    // Opens the file; with startAtEnd only what is appended after now is read. finishLastLine:
    // the input is not followed, so a last line without a line feed is written with one at the end.
    MergeInfoBase(BufferedFileWriter* writer, const std::u16string& path, bool startAtEnd,
                  bool finishLastLine);
    virtual ~MergeInfoBase();
    MergeInfoBase(const MergeInfoBase&) = delete;
    MergeInfoBase& operator=(const MergeInfoBase&) = delete;

    virtual Entry FindEntry(std::int64_t offset) = 0;
    virtual bool ReadNext() = 0;
    // Writes the current entry and finds the next; whether unwritten text is buffered.
    virtual bool Advance() = 0;
    virtual bool HasData() const = 0;
    virtual bool IsWide() const = 0;

    Entry current;
    Entry next;
    State state = kSeeking;
    std::uint64_t idleSince = static_cast<std::uint64_t>(-1);
    std::int32_t bom = 0;  // eBomType of the file
    std::u16string encodingName;
    std::int32_t index = 0;
    std::string prefix;  // UTF-8
    std::uint64_t bytesRead = 0;
    bool drained = false;
    bool recode = false;
    std::uint64_t linesWritten = 0;

protected:
    BufferedFileWriter* m_writer;
    int m_fd = -1;
    std::uint64_t m_pendingStart = 0;
    bool m_finishLastLine;
};

}  // namespace vuna
