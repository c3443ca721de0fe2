#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ReadBuffer.h"
#include "engine/SharedFileHandle.h"
#include "engine/TracedCriticalSection.h"

namespace vuna {

// One physical file shown from a start offset (the section start) to its end, with the read
// buffers that windows of it are loaded into. Every read runs under the buffer lock; bytes that
// another sharing buffer of the same file holds are copied instead of read again.
// Positions are relative to the section start.
// A buffer's window (offset, length, content) belongs to the one user that fills and reads it,
// under that user's own lock; this file touches only the published ranges (the marks), under
// the buffer lock, so that a reset here can never shift text under a reader.
class SectionFile {
public:
    struct Counters {
        std::int64_t diskReads = 0;  // segments read from the file (or its mirror)
        std::int64_t diskBytes = 0;
        std::int64_t copiedBytes = 0;  // bytes served from other buffers
    };

    // mirrorFlag: the owner's mirror setting (see SharedFileHandle); may be null.
    explicit SectionFile(std::string path, std::int64_t sectionStart = 0,
                         std::atomic<bool>* mirrorFlag = nullptr);
    ~SectionFile();
    SectionFile(const SectionFile&) = delete;
    SectionFile& operator=(const SectionFile&) = delete;

    // Places count bytes of the section from position into dest; returns how many it placed
    // (short at the end of the file, 0 when the file is missing). With shareBuffers, parts held by
    // sharing buffers are copied (not for a read at position 0 or of the whole section).
    std::int64_t Read(void* dest, std::int64_t count, std::int64_t position, bool shareBuffers);
    // Size of the physical file less the section start; 0 when the start lies beyond it.
    std::int64_t GetSize();
    // Publishes [offset, offset + length) as the range the buffer holds.
    void SetMarks(ReadBuffer* buffer, std::int64_t offset, std::int64_t length);
    void ResetMarks(ReadBuffer* buffer);
    TracedCriticalSection& GetBufferLock() { return m_bufferLock; }
    // Every buffer's range is withdrawn, so no read copies from it; with reopen the file is
    // closed and opened again. The users drop their windows themselves (under their own lock).
    void InvalidateBuffers(bool reopen);

    // A new buffer of capacity bytes (null when it cannot be allocated).
    ReadBuffer* CreateReadBuffer(std::int64_t capacity, bool share);
    // Frees a buffer of this file; an unknown pointer changes nothing.
    void ReleaseReadBuffer(ReadBuffer* buffer);

    SharedFileHandle& GetHandle() { return m_handle; }
    const std::string& GetPath() const { return m_path; }
    Counters GetCounters() const;
    void ResetCounters();

private:
    struct FileSegment {
        std::int64_t start;
        std::int64_t end;
        std::uint8_t* dest;
    };
    struct MemorySegment {
        const std::uint8_t* source;
        std::uint8_t* dest;
        std::int64_t length;
    };
    void SplitAgainst(const ReadBuffer& buffer);

    std::string m_path;
    SharedFileHandle m_handle;
    std::vector<std::unique_ptr<ReadBuffer>> m_buffers;
    mutable TracedCriticalSection m_bufferLock;
    std::vector<FileSegment> m_fileSegments;
    std::vector<MemorySegment> m_memorySegments;
    Counters m_counters;
};

}  // namespace vuna
