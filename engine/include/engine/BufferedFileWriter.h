#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuna {

// Buffered output to a file descriptor, used by merges, splits, saves and exports.
// Destruction writes what is still pending (retrying partial writes), frees the buffer and closes
// the descriptor when the writer owns it. Nothing is reported from the destructor: callers that
// must know call Flush first.
class BufferedFileWriter {
public:
    static constexpr std::size_t kDefaultCapacity = 1 << 16;

    // fd may be -1 (nothing is written then).
    BufferedFileWriter(int fd, bool ownsHandle, std::size_t capacity = kDefaultCapacity);
    ~BufferedFileWriter();
    BufferedFileWriter(const BufferedFileWriter&) = delete;
    BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;

    // Appends to the buffer, writing it out whenever it fills. False when a write failed.
    bool Write(const void* data, std::size_t length);
    // Writes the pending bytes. False when not all of them went out.
    bool Flush();
    // Writes what is pending, frees the buffer and closes an owned handle; afterwards the writer
    // does nothing more. False when any write since construction failed.
    bool Close();

    // Appends a whole file, without its byte-order mark; with a prefix (UTF-8) in front of every
    // line. buffer is the caller's copy buffer of bufferSize bytes. False when the file cannot be
    // opened or read, or a write failed.
    bool AppendFile(char* buffer, std::size_t bufferSize, const std::u16string& path,
                    const std::string* prefix);
    // Writes every line of [text, text + length) that ends with a line feed, each after prefix;
    // gives the number of bytes after the last line feed (all of them when there is none).
    std::size_t WritePrefixedLines(const char* text, std::size_t length, const std::string& prefix);

    int Handle() const { return m_handle; }
    bool OwnsHandle() const { return m_ownsHandle; }
    // Null when the buffer could not be allocated or the writer is closed.
    bool HasBuffer() const { return m_buffer != nullptr; }
    std::size_t Capacity() const { return m_capacity; }
    bool Written() const { return m_written; }
    std::uint64_t Pending() const { return m_pending; }
    // Bytes handed to Write so far.
    std::uint64_t Taken() const { return m_taken; }
    bool Failed() const { return m_failed; }
    int Error() const { return m_errno; }  // errno of the first failed write

private:
    // Copies the file behind its mark straight to the handle; false when the kernel cannot copy
    // between the two (nothing written then).
    bool copyInKernel(int fd);

    int m_handle;
    bool m_ownsHandle;
    char* m_buffer = nullptr;
    bool m_written = false;
    std::uint64_t m_pending = 0;
    std::uint64_t m_taken = 0;
    bool m_failed = false;
    int m_errno = 0;
    std::size_t m_capacity;
};

}  // namespace vuna
