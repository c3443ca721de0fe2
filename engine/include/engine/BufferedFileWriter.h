#pragma once

#include <cstddef>
#include <cstdint>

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

    int Handle() const { return m_handle; }
    bool Written() const { return m_written; }
    std::uint64_t Pending() const { return m_pending; }

private:
    int m_handle;
    bool m_ownsHandle;
    char* m_buffer = nullptr;
    bool m_written = false;
    std::uint64_t m_pending = 0;
    std::size_t m_capacity;
};

}  // namespace vuna
