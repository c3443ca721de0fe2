/*
 * Serves reads from a local temporary copy of a file where it can and fetches the rest from the
 * source, storing it on the way. m_ranges records which bytes the copy holds; Read splits a
 * request by it into mirrored and unmirrored pieces and adds what it stored through
 * AddRangeLocked. The lock covers the ranges and access to the copy.
 */
#include "engine/NetworkMirror.h"

#include <unistd.h>

#include <algorithm>

#include "PosixIo.h"
#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

// Returns null when no temporary file can be created. The mirror owns the descriptor and closes it
// on destruction.
std::shared_ptr<NetworkMirror> NetworkMirror::Create(const std::string& viewedPath) {
    std::string tempPath;
    const int fd = posix::CreateTempFile(posix::ExtensionOf(viewedPath), tempPath);
    if (fd < 0) return nullptr;
    return std::shared_ptr<NetworkMirror>(new NetworkMirror(std::move(tempPath), fd));
}

NetworkMirror::~NetworkMirror() {
    if (m_fd >= 0) ::close(m_fd);
}

// Only the name goes; the open descriptor keeps the data, so the mirror still works until it is
// destroyed.
void NetworkMirror::RemoveTempFile() {
    TracedLock hold(m_lock);
    if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
}

std::vector<NetworkMirror::Range> NetworkMirror::GetRanges() const {
    TracedLock hold(m_lock);
    return m_ranges;
}

void NetworkMirror::ClearRanges() {
    TracedLock hold(m_lock);
    m_ranges.clear();
}

// The caller holds m_lock. Ranges stay sorted and apart, and touching ones are joined: {0, 10} and
// {20, 10} plus 10 bytes at 10 become {0, 30}.
void NetworkMirror::AddRangeLocked(std::int64_t start, std::int64_t length) {
    if (length <= 0) return;
    std::int64_t end = start + length;
    // Two readers may fetch the same unmirrored bytes at once; a union keeps the list clean.
    auto first = std::lower_bound(m_ranges.begin(), m_ranges.end(), start,
                                  [](const Range& r, std::int64_t s) { return r.start + r.length < s; });
    auto last = first;
    while (last != m_ranges.end() && last->start <= end) {
        start = std::min(start, last->start);
        end = std::max(end, last->start + last->length);
        ++last;
    }
    first = m_ranges.erase(first, last);
    m_ranges.insert(first, Range{start, end - start});
}

std::int64_t NetworkMirror::Read(void* dest, std::int64_t len, std::int64_t position, int source,
                                 bool priority) {
    auto& log = Orvik::DebugMessenger::getInstance();
    if (priority && log.getLevel() > 2) log.writeMessage(u"Priority read at %lld, %d", position, len);
    if (len <= 0 || position < 0) return 0;

    struct Segment {
        std::int64_t start;
        std::int64_t length;
        bool inMirror;
    };
    std::vector<Segment> plan;
    {
        TracedLock hold(m_lock);
        // The first range that ends after position; earlier ones cannot overlap the request.
        auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), position,
                                   [](std::int64_t p, const Range& r) { return p < r.start + r.length; });
        if (it != m_ranges.end() && it->start <= position && position + len <= it->start + it->length)
            return posix::ReadAt(m_fd, dest, len, position);
        std::int64_t cur = position;
        const std::int64_t end = position + len;
        // With bytes 100 to 150 mirrored, reading 100 bytes at 80 plans 80-100 from the source,
        // 100-150 from the copy and 150-180 from the source.
        while (cur < end) {
            if (it != m_ranges.end() && it->start <= cur) {
                const std::int64_t stop = std::min(end, it->start + it->length);
                plan.push_back({cur, stop - cur, true});
                cur = stop;
                ++it;
            } else {
                const std::int64_t stop = it != m_ranges.end() ? std::min(end, it->start) : end;
                plan.push_back({cur, stop - cur, false});
                cur = stop;
            }
        }
    }

    auto* out = static_cast<char*>(dest);
    std::int64_t total = 0;
    for (const Segment& seg : plan) {
        char* at = out + (seg.start - position);
        std::int64_t got;
        if (seg.inMirror) {
            TracedLock hold(m_lock);
            got = posix::ReadAt(m_fd, at, seg.length, seg.start);
        } else {
            // Fetched without the lock, so a slow source does not block other readers.
            got = posix::ReadAt(source, at, seg.length, seg.start);
            if (got > 0) {
                TracedLock hold(m_lock);
                // Only bytes that really reached the copy may be served from it later.
                if (posix::WriteAt(m_fd, at, got, seg.start)) AddRangeLocked(seg.start, got);
            }
        }
        total += got;
        // Going on after a short piece would leave a gap in dest.
        if (got < seg.length) break;
    }
    return total;
}

}  // namespace vuna
