#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TracedCriticalSection.h"

namespace vuna {

// A local copy of the parts of a network file that were read, in a temporary file, so that a
// range read again comes from the local disk. Positions are those of the physical file (not of a
// section), so moving a section start never invalidates what is mirrored.
class NetworkMirror {
public:
    struct Range {
        std::int64_t start;
        std::int64_t length;
        friend bool operator==(const Range&, const Range&) = default;
    };

    // A mirror over a new temporary file named with the extension of viewedPath; null when the
    // temporary file cannot be made.
    static std::shared_ptr<NetworkMirror> Create(const std::string& viewedPath);
    ~NetworkMirror();
    NetworkMirror(const NetworkMirror&) = delete;
    NetworkMirror& operator=(const NetworkMirror&) = delete;

    // Reads len bytes at position: mirrored parts from the temporary file, the rest from source
    // (a descriptor the caller keeps open for the call), which is then copied into the mirror.
    // Returns the bytes placed from the start of dest; a short read of the source ends the read
    // there, so the count never covers a hole.
    std::int64_t Read(void* dest, std::int64_t len, std::int64_t position, int source, bool priority);

    // The mirrored ranges: ascending, never overlapping or touching.
    std::vector<Range> GetRanges() const;
    // Forgets every range (the file changed; the next reads fetch it again).
    void ClearRanges();

    const std::string& TempPath() const { return m_tempPath; }
    // Deletes the temporary file; reads that still hold the mirror keep working until they end.
    void RemoveTempFile();

private:
    NetworkMirror(std::string tempPath, int fd) : m_tempPath(std::move(tempPath)), m_fd(fd) {}
    // Adds [start, start + length) and merges what overlaps or touches it. Lock held.
    void AddRangeLocked(std::int64_t start, std::int64_t length);

    mutable TracedCriticalSection m_lock;
    std::vector<Range> m_ranges;
    std::string m_tempPath;
    int m_fd;
};

}  // namespace vuna
