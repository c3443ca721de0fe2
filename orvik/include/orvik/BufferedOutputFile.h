#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"
#include "orvik/StreamCloseInfo.h"

// Collects the whole content of a generated file in memory and writes it in one go on close;
// with compare set, only when the content differs from what the file holds, so that an unchanged
// file keeps its time stamp. Nothing is written by the destructor.
class ORVIK_API BufferedOutputFile {
public:
    BufferedOutputFile(const std::u16string& fileName, bool compare);
    // Copies hold their own copy of the content.
    BufferedOutputFile(const BufferedOutputFile& other);
    BufferedOutputFile& operator=(const BufferedOutputFile& other);
    ~BufferedOutputFile();

    // Appends size * count bytes; gives that number, or 0 (appending nothing) when the buffer
    // cannot grow.
    std::size_t write(const void* data, std::size_t size, std::size_t count);
    // Appends the formatted narrow text whole, without a terminating zero.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setHidden(bool hidden) { m_hidden = hidden; }

    // Writes the content unless compare found it equal to the file (or discard is set, which only
    // reports), then frees the buffer. True when the content counted as changed; a file that exists
    // but cannot be read counts as changed. Without any content nothing is written and the result
    // is true. A file that cannot be created or fully written is reported in info's message as
    // "File create failed!" with its flags left as they were.
    bool close(StreamCloseInfo* info, bool discard);

private:
    bool getBuffer(std::uint64_t more);
    bool contentEqualsFile() const;

    std::u16string m_fileName;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_length = 0;
    unsigned char* m_buffer = nullptr;
    bool m_compare;
    bool m_hidden = false;  // kept for callers; the file is written the same either way
};
