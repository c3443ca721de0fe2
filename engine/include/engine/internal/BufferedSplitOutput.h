#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/BufferedFileWriter.h"

namespace vuna {

// The output file of one thread. The first failure (the file could not be created, a full disk)
// is kept: later writes are dropped and Close reports it, so a split never passes off an
// incomplete file as written. Destruction writes what is still buffered and closes the file.
class BufferedSplitOutput {
public:
    // Creates path anew, exclusively and readable by the owner only; a file left there (by an
    // earlier split) is replaced, a link is never followed. capacity in bytes.
    BufferedSplitOutput(std::string path, std::size_t capacity);
    // Over a descriptor it then owns.
    BufferedSplitOutput(std::string path, int fd, std::size_t capacity);
    ~BufferedSplitOutput();
    BufferedSplitOutput(const BufferedSplitOutput&) = delete;
    BufferedSplitOutput& operator=(const BufferedSplitOutput&) = delete;

    // Returns length, or 0 once the output has failed.
    std::size_t Write(const void* data, std::size_t length);
    // Writes the rest and closes the file; false when anything written to it did not reach it.
    bool Close();

    bool Failed() const { return m_error != 0; }
    // The errno of the first failure, 0 none.
    int Error() const { return m_error; }
    const std::string& GetPath() const { return m_path; }

private:
    void Fail(int error);

    std::string m_path;
    int m_error = 0;  // before m_fd: opening sets it
    int m_fd = -1;
    bool m_closed = false;
    std::unique_ptr<BufferedFileWriter> m_writer;  // gone before the descriptor is closed
};

}  // namespace vuna
