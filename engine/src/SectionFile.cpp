/*
 * Reads byte ranges of a file section, copying the parts that registered buffers already hold and
 * fetching the rest from disk. Buffers are created here, filled by their users and then marked
 * with the range they hold; Read splits a request against those marks. One lock guards the buffer
 * list, the marks, the segment lists and the counters, and Read keeps it through its disk access,
 * so marks cannot change under a copy.
 */
#include "engine/SectionFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "engine/TracedLock.h"

namespace vuna {
namespace {

constexpr std::size_t kAlignment = 4096;

// Both ranges are half-open, so neighbours do not overlap: [0, 10) and [10, 20) fail the second
// test, 10 < 10.
bool overlaps(const void* a, std::int64_t aLength, const void* b, std::int64_t bLength) {
    const auto as = reinterpret_cast<std::uintptr_t>(a);
    const auto bs = reinterpret_cast<std::uintptr_t>(b);
    return as < bs + static_cast<std::uintptr_t>(bLength) && bs < as + static_cast<std::uintptr_t>(aLength);
}

}  // namespace

SectionFile::SectionFile(std::string path, std::int64_t sectionStart, std::atomic<bool>* mirrorFlag)
    : m_path(path), m_handle(std::move(path), sectionStart, 1, 0, mirrorFlag) {}

SectionFile::~SectionFile() {
    TracedLock hold(m_bufferLock);
    for (auto& b : m_buffers) std::free(b->allocation);
    m_buffers.clear();
}

std::int64_t SectionFile::GetSize() {
    const std::int64_t size = m_handle.GetFileSize() - m_handle.GetSectionStart();
    return size > 0 ? size : 0;
}

// The byte at offset must be the first one in the buffer's data, since copies are addressed
// relative to it. Set the marks only once the data is there: from then on Read may copy from it.
void SectionFile::SetMarks(ReadBuffer* buffer, std::int64_t offset, std::int64_t length) {
    if (buffer == nullptr) return;
    TracedLock hold(m_bufferLock);
    buffer->rangeStart = offset;
    buffer->rangeEnd = offset + length;
}

void SectionFile::ResetMarks(ReadBuffer* buffer) {
    if (buffer == nullptr) return;
    TracedLock hold(m_bufferLock);
    buffer->rangeStart = -1;
    buffer->rangeEnd = -1;
}

void SectionFile::InvalidateBuffers(bool reopen) {
    TracedLock hold(m_bufferLock);
    for (auto& b : m_buffers) {
        b->rangeStart = -1;
        b->rangeEnd = -1;
    }
    // Done under the lock, so no Read of this object is halfway through its segments.
    if (reopen) m_handle.Reopen();
}

ReadBuffer* SectionFile::CreateReadBuffer(std::int64_t capacity, bool share) {
    if (capacity < 0) capacity = 0;
    const auto bytes = static_cast<std::size_t>(capacity + ReadBuffer::kTailBytes);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 5000 bytes
    // become 8192.
    const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    auto* memory = static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, rounded));
    if (memory == nullptr) return nullptr;
    auto buffer = std::make_unique<ReadBuffer>();
    buffer->share = share;
    buffer->capacity = capacity;
    buffer->data = memory;
    buffer->allocation = memory;
    buffer->owner = this;
    TracedLock hold(m_bufferLock);
    m_buffers.push_back(std::move(buffer));
    // The list keeps ownership. Each buffer is a separate heap object, so the pointer stays valid
    // when the list grows, until ReleaseReadBuffer or the destructor.
    return m_buffers.back().get();
}

void SectionFile::ReleaseReadBuffer(ReadBuffer* buffer) {
    TracedLock hold(m_bufferLock);
    auto it =
        std::find_if(m_buffers.begin(), m_buffers.end(), [&](const auto& b) { return b.get() == buffer; });
    if (it == m_buffers.end()) return;
    std::free((*it)->allocation);
    m_buffers.erase(it);
}

SectionFile::Counters SectionFile::GetCounters() const {
    TracedLock hold(m_bufferLock);
    return m_counters;
}

void SectionFile::ResetCounters() {
    TracedLock hold(m_bufferLock);
    m_counters = {};
}

// Moves the part of each file segment that the buffer holds to the memory segments. With a segment
// [100, 200) and marks [140, 160), 20 bytes are copied to dest + 40, while [100, 140) and [160,
// 200) stay for the disk, the latter at dest + 60. No byte is in two segments, even if buffers
// overlap.
void SectionFile::SplitAgainst(const ReadBuffer& buffer) {
    const std::int64_t s = buffer.rangeStart;
    const std::int64_t e = buffer.rangeEnd;
    // Segments appended while splitting are split too.
    for (std::size_t i = 0; i < m_fileSegments.size(); ++i) {
        // A copy, because the entry is changed below and push_back may move the list.
        const FileSegment seg = m_fileSegments[i];
        const std::int64_t os = std::max(seg.start, s);
        const std::int64_t oe = std::min(seg.end, e);
        if (os >= oe) continue;
        m_memorySegments.push_back({buffer.data + (os - s), seg.dest + (os - seg.start), oe - os});
        FileSegment& cut = m_fileSegments[i];
        if (os == seg.start && oe == seg.end) {
            // Left in place as an empty segment, which later splits and the disk loop skip.
            cut = {0, 0, seg.dest};
        } else if (os > seg.start && oe < seg.end) {
            // Must precede the push_back, which may invalidate the reference.
            cut.end = os;
            m_fileSegments.push_back({oe, seg.end, seg.dest + (oe - seg.start)});
        } else if (os == seg.start) {
            cut.start = oe;
            cut.dest = seg.dest + (oe - seg.start);
        } else {
            cut.end = os;
        }
    }
}

std::int64_t SectionFile::Read(void* dest, std::int64_t count, std::int64_t position, bool shareBuffers) {
    if (dest == nullptr || count <= 0 || position < 0) return 0;
    // No byte lies at 2^63 or beyond: a range reaching there is cut, never wrapped.
    count = std::min(count, std::numeric_limits<std::int64_t>::max() - position);
    if (count == 0) return 0;
    TracedLock hold(m_bufferLock);
    m_fileSegments.clear();
    m_memorySegments.clear();
    if (m_fileSegments.capacity() < 128) m_fileSegments.reserve(128);
    if (m_memorySegments.capacity() < 128) m_memorySegments.reserve(128);
    auto* out = static_cast<std::uint8_t*>(dest);
    m_fileSegments.push_back({position, position + count, out});

    const int fd = m_handle.Acquire();
    // A read at position 0, or one at least as long as the section, takes everything from disk.
    if (shareBuffers && position != 0 && count < GetSize()) {
        for (const auto& b : m_buffers) {
            if (!b->share || b->rangeStart < 0 || b->rangeEnd <= b->rangeStart) continue;
            // Never copy a buffer onto itself (a fill reading into the buffer being filled).
            if (overlaps(out, count, b->allocation, b->capacity + ReadBuffer::kTailBytes)) continue;
            SplitAgainst(*b);
        }
    }

    std::int64_t total = 0;
    for (const FileSegment& seg : m_fileSegments) {
        const std::int64_t len = seg.end - seg.start;
        if (len <= 0) continue;
        const std::int64_t n = m_handle.Read(seg.dest, len, seg.start);
        ++m_counters.diskReads;
        m_counters.diskBytes += n;
        // Short disk reads add only what arrived, so the total can be less than count.
        total += n;
    }
    for (const MemorySegment& mem : m_memorySegments) {
        std::memcpy(mem.dest, mem.source, static_cast<std::size_t>(mem.length));
        m_counters.copiedBytes += mem.length;
        total += mem.length;
    }
    if (fd != -1) m_handle.ReleaseUse();
    return total;
}

}  // namespace vuna
