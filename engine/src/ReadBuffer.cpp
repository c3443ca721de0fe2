/*
 * Keeps a window of a file section in memory and moves it to a requested offset, reusing bytes
 * that overlap the old window and reading the rest. FillReadBuffer chooses by how the old and new
 * windows lie to each other, while TopUp only extends the window at its end. Both change the
 * window under the section file's buffer lock, and a windowOffset of -1 stands for no window. If
 * the file turns out to end inside bytes the window held, the buffer is marked as changed.
 */
#include "engine/ReadBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/SectionFile.h"
#include "engine/TracedLock.h"

namespace vuna {
namespace {

// Ends the data for 8-bit and 16-bit readers alike. With dataLength 5, bytes 5, 6 and 7 are
// cleared, so the 16-bit unit at 6 is zero as well; data needs room for this beyond capacity.
void zeroTail(ReadBuffer& b) {
    b.data[b.dataLength] = 0;
    b.data[b.dataLength + 1] = 0;
    if (b.dataLength % 2 != 0) b.data[b.dataLength + 2] = 0;
}

void readWholeWindow(ReadBuffer& b, std::int64_t x) {
    SectionFile& file = *b.owner;
    b.windowOffset = x;
    b.dataLength = file.Read(b.data, b.capacity, x, b.share);
    file.SetMarks(&b, x, b.dataLength);
    zeroTail(b);
}

// The head checksum is taken also when a fill leaves by an exception.
struct ChecksumOnExit {
    ReadBuffer& b;
    std::int64_t x;
    ~ChecksumOnExit() {
        // Limits the checksum to windows near the start: with a capacity of 4096, to offsets below
        // 8192.
        if (x < 2 * b.capacity && !b.noChecksum)
            b.checksum = ReadBufferChecksum(b.data, static_cast<std::uint64_t>(b.dataLength));
    }
};

}  // namespace

// Each little-endian word is weighted by its place, so swapped words usually change the sum, which
// wraps at 32 bits. Leftover bytes are weighted by their byte place: words 1 and 2 followed by a
// byte 5 give 1 + 4 + 9 * 5 = 50.
std::uint32_t ReadBufferChecksum(const void* bytes, std::uint64_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t sum = 0;
    const std::uint64_t words = count / 4;
    for (std::uint64_t k = 0; k < words; ++k) {
        const std::uint8_t* w = p + 4 * k;
        const std::uint32_t word = static_cast<std::uint32_t>(w[0]) | static_cast<std::uint32_t>(w[1]) << 8 |
                                   static_cast<std::uint32_t>(w[2]) << 16 |
                                   static_cast<std::uint32_t>(w[3]) << 24;
        sum += static_cast<std::uint32_t>(k + 1) * word;
    }
    for (std::uint64_t j = 4 * words; j < count; ++j) sum += static_cast<std::uint32_t>(j + 1) * p[j];
    return sum;
}

void FillReadBuffer(ReadBuffer* buffer, std::int64_t offset, bool force) {
    if (buffer == nullptr || buffer->owner == nullptr) return;
    ReadBuffer& b = *buffer;
    SectionFile& file = *b.owner;
    if (offset < 0) {
        // No window before the section: reading from 0 instead would hand out the wrong bytes.
        TracedLock hold(file.GetBufferLock());
        file.ResetMarks(&b);
        b.windowOffset = -1;
        b.dataLength = 0;
        zeroTail(b);
        return;
    }
    const std::int64_t x = offset;
    ChecksumOnExit checksum{b, x};
    TracedLock hold(file.GetBufferLock());

    const std::int64_t o = b.windowOffset;
    const std::int64_t n = b.dataLength;
    const std::int64_t c = b.capacity;
    // Bytes the window keeps that the file no longer has: a file that shrank under the window.
    const auto shrunk = [&](std::int64_t length) {
        b.changed = true;
        b.dataLength = length;
        file.SetMarks(&b, b.windowOffset, b.dataLength);
        zeroTail(b);
    };
    if (x == o) {
        const std::int64_t size = file.GetSize();
        if (force) b.dataLength = 0;
        const std::int64_t have = b.dataLength;
        // Same offset: only the missing end is read. A forced fill has just set the length to 0,
        // so it reads the whole window again.
        if (have < c && size > o + have) {
            file.ResetMarks(&b);
            b.dataLength = have + file.Read(b.data + have, c - have, o + have, b.share);
            file.SetMarks(&b, o, b.dataLength);
            zeroTail(b);
        }
        if (n > 0 && size < o + n) {
            // A forced fill read the window anew; otherwise what lies past the end goes.
            if (force)
                b.changed = true;
            else
                shrunk(std::max<std::int64_t>(size - o, 0));
        }
    } else if (force) {
        file.ResetMarks(&b);
        readWholeWindow(b, x);
    } else if (o == -1) {
        readWholeWindow(b, x);
    } else if (o < x && x < o + n) {
        // Moving forward: with o = 0, n = 100 and x = 30, the last 70 bytes move to the front and
        // reading goes on at 100. The ranges may overlap, hence memmove.
        const std::int64_t keep = o + n - x;
        std::memmove(b.data, b.data + (x - o), static_cast<std::size_t>(keep));
        b.windowOffset = x;
        const std::int64_t got = file.Read(b.data + keep, c - keep, x + keep, false);
        b.dataLength = keep + got;
        file.SetMarks(&b, x, b.dataLength);
        zeroTail(b);
        // The size is asked for only when nothing came although there was room, a sign that the
        // file may end before the kept bytes do.
        if (got == 0 && keep < c) {
            const std::int64_t size = file.GetSize();
            if (size < o + n) shrunk(std::clamp<std::int64_t>(size - x, 0, keep));
        }
    } else if (x < o && o < x + c) {
        const std::int64_t gap = o - x;
        // Moving back: with o = 100, n = c = 100 and x = 40, the gap is 60 and 40 bytes are kept
        // behind it. A short old window makes c - keep larger than the gap, so the read then also
        // covers the kept bytes.
        const std::int64_t keep = std::min(n, x + c - o);
        std::memmove(b.data + gap, b.data, static_cast<std::size_t>(keep));
        b.windowOffset = x;
        const std::int64_t got = file.Read(b.data, c - keep, x, false);
        // A read that doesn't fill the gap leaves a hole before the kept bytes, so only what was
        // read counts.
        b.dataLength = got < gap ? got : std::max(got, gap + keep);
        file.SetMarks(&b, x, b.dataLength);
        zeroTail(b);
        // A short read that ends before the kept bytes do: the file ends inside them.
        if (keep > 0 && got < c - keep && got < gap + keep) shrunk(got);
    } else {
        readWholeWindow(b, x);
    }
}

// Returns true once a read was attempted, even if it added nothing. With restart the same window
// is read anew from its start.
bool ReadBuffer::TopUp(bool restart) {
    if (owner == nullptr) return false;
    TracedLock hold(owner->GetBufferLock());
    if (restart) dataLength = 0;
    if (dataLength >= capacity) return false;
    // A buffer that was never filled has no window to extend.
    if (windowOffset < 0) return false;
    if (owner->GetSize() <= windowOffset + dataLength) return false;
    owner->ResetMarks(this);
    dataLength += owner->Read(data + dataLength, capacity - dataLength, windowOffset + dataLength, share);
    owner->SetMarks(this, windowOffset, dataLength);
    zeroTail(*this);
    return true;
}

}  // namespace vuna
