#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace vuna {

// Reads a C runtime stream through a refill buffer whose size the creator chooses. Belongs to one
// thread.
class BufferedFileReader {
public:
    // file may be null (every read then delivers nothing). With owns set the stream is closed by
    // the destructor.
    BufferedFileReader(std::FILE* file, std::size_t capacity, bool owns);
    ~BufferedFileReader();
    BufferedFileReader(const BufferedFileReader&) = delete;
    BufferedFileReader& operator=(const BufferedFileReader&) = delete;

    // Copies the next count bytes into destination and gives how many there were: fewer only at
    // the end of the file, where reading stops without error.
    std::size_t Read(void* destination, std::size_t count);

private:
    bool m_owns;
    std::FILE* m_file;
    std::vector<unsigned char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
};

}  // namespace vuna
