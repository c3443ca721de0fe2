#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// Writes wide texts to a file as UTF-8 through a buffer of 1 MiB, which goes to the file (and the
// file is flushed) whenever it is full. It counts every byte handed to it, so that a caller can
// take the offset of the next text before writing it.
class BufferedUtf8Writer {
public:
    static constexpr size_t kBufferSize = 1048576;

    BufferedUtf8Writer() = default;
    // Closes a file still open.
    ~BufferedUtf8Writer();
    BufferedUtf8Writer(const BufferedUtf8Writer&) = delete;
    BufferedUtf8Writer& operator=(const BufferedUtf8Writer&) = delete;

    // Creates (or truncates) the file for binary writing; false when it cannot.
    bool Open(const std::string& path);
    // The text as UTF-8; a text that converts to nothing writes nothing.
    void Write(std::u16string_view text);
    // The bytes handed over so far, written or still in the buffer.
    uint64_t BytesWritten() const { return m_count; }
    // Writes the rest of the buffer, flushes and closes; false when any write failed.
    bool Close();
    // A write to the file failed (a full disk); what came after was not written.
    bool Failed() const { return m_failed; }

private:
    void WriteBuffer();

    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    uint64_t m_count = 0;
    bool m_failed = false;
};

}  // namespace vuna
