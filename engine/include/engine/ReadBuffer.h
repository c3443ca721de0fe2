#pragma once

#include <cstdint>

namespace vuna {

class SectionFile;

// A window of fixed capacity onto a SectionFile, holding the valid bytes from one file offset on.
// Created, filled and released through its file; one user at a time (no lock of its own).
// Every fill that reads zeroes the two bytes behind the valid ones, so text scans stop there;
// behind an odd length the third too, so that a UTF-16 scan meets a whole zero unit.
class ReadBuffer {
public:
    // The bytes allocated behind the capacity for the zeros.
    static constexpr std::int64_t kTailBytes = 3;

    // Set by a fill that finds the file ending inside the bytes the window held (it shrank under
    // it); readers clear it and tell their line file.
    bool changed = false;
    bool share = false;       // reads may copy from other sharing buffers and they from this one
    bool noChecksum = false;  // set by users that need no head checksum
    std::uint32_t checksum = 0;
    std::int64_t windowOffset = -1;  // section offset of data[0]; -1 before the first fill
    std::int64_t dataLength = 0;
    std::uint8_t* data = nullptr;  // capacity + kTailBytes bytes, 4096-aligned
    std::int64_t capacity = 0;
    std::int64_t rangeStart = -1;  // the range published to the file (the marks); -1 when none
    std::int64_t rangeEnd = -1;
    std::uint8_t* allocation = nullptr;
    SectionFile* owner = nullptr;

    // Reads what the file gained behind the valid bytes (with restart, the window is read again
    // from its offset). False when the buffer is full, has no window yet, or the section did not
    // grow; otherwise true, also when the read brought nothing.
    bool TopUp(bool restart);
};

// Moves the buffer's window to offset and fills it, keeping the bytes the old and new windows
// share; with force the old content is dropped and read again. A fill never fails: what cannot be
// read leaves a shorter dataLength. A negative offset leaves the buffer empty, without a window
// (windowOffset -1); the checksum stays.
void FillReadBuffer(ReadBuffer* buffer, std::int64_t offset, bool force);

// Sum of (k + 1) * word k over the little-endian 32-bit words, plus (j + 1) * byte j for the
// trailing bytes (j counted in the whole block), modulo 2^32.
std::uint32_t ReadBufferChecksum(const void* bytes, std::uint64_t count);

}  // namespace vuna
