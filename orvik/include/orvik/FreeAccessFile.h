#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// Reads and writes bytes at arbitrary 64-bit offsets, either in a disk file or in a growable
// memory buffer that stands in for one. The same calls work in both modes, so output can be
// produced in memory and later appended to a real file with copy().
//
// Memory mode keeps no end-of-data mark: after sequential writes from offset 0 the offset is the
// length of the content, and reads see the whole capacity. Bytes never written read as zeros.
// A closed object behaves as an empty memory-mode one: a write gives it a buffer.
// Failures show only in the results (false, 0 or a short count); the object stays usable.
// Not thread-safe: one user at a time.
class ORVIK_API FreeAccessFile {
public:
    FreeAccessFile() = default;
    virtual ~FreeAccessFile();
    FreeAccessFile(const FreeAccessFile&) = delete;
    FreeAccessFile& operator=(const FreeAccessFile&) = delete;

    // Closes whatever was open. A non-empty name (UTF-16 path) is created or truncated for
    // reading and writing; a null or empty name selects memory mode with an 8192-byte buffer.
    bool create(const char16_t* name);
    // As create, but a named file must exist; it is opened read-only when readOnly is set.
    bool open(const char16_t* name, bool readOnly);
    // Releases the file or buffer; always true.
    bool close();
    // Writes go straight to the file descriptor, so there is nothing buffered to flush.
    void flush() {}

    // The memory buffer, null in file mode.
    void* getDataPointer() const { return m_buffer; }
    std::uint64_t getOffset() const { return m_offset; }

    // Both move the offset to offset + the count transferred. In memory mode a read returns
    // min(length, capacity - offset) bytes and a write grows the buffer first.
    std::uint64_t readAtOffset(std::uint64_t offset, std::uint64_t length, void* destination);
    std::uint64_t writeAtOffset(std::uint64_t offset, std::uint64_t length, const void* source);
    // File mode: writes at the file's own position and leaves getOffset() unchanged. Memory mode:
    // writes at the offset and moves it only when advance is set.
    std::uint64_t writeAtCurrentOffset(const void* source, std::uint64_t length, bool advance);
    // Appends this memory-mode object's content (its first getOffset() bytes) to target: at the
    // file position of a file-mode target, else at the target's offset, which then advances.
    // A file-mode source copies nothing.
    void copy(FreeAccessFile* target);

private:
    bool allocateBuffer(std::uint64_t needed);
    bool setOffset(std::uint64_t offset, bool force);
    bool openFile(const char16_t* name, int flags);
    bool selectMemory();
    std::uint64_t writeFile(const void* source, std::uint64_t length);
    std::uint64_t writeMemory(std::uint64_t offset, std::uint64_t length, const void* source);

    int m_file = -1;
    unsigned char* m_buffer = nullptr;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_offset = 0;
    // Where the descriptor really stands; differs from m_offset after writeAtCurrentOffset.
    std::uint64_t m_filePosition = 0;
};
