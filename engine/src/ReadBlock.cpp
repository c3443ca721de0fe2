/*
 * Loads one block of a file into an aligned buffer and turns it into a linked list of chunks: runs
 * of lines in line mode, pieces of a fixed size otherwise. Fill claims the block, then calls Read
 * and Split in that order. A line cut off by the end of a block waits in m_carry until the
 * following block's Split moves it into m_join and completes it, so blocks have to be split in
 * file order. Chunks only point into the block's memory; a reference count, one for each chunk and
 * one for a waiting carry, tells when the block can be reused.
 */
#include "engine/ReadBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/SharedFileHandle.h"

namespace vuna {

namespace {

// Ranges longer than this (in characters) are halved at a line feed while the budget lasts.
constexpr std::int64_t kSplitThreshold = 131072;
constexpr std::size_t kAlignment = 4096;

// A block of a long line holds no line feed: these scan all of it, the 8-bit text with the
// C library's vector scans.
template <class CharT>
std::int64_t FindLast(const CharT* begin, std::int64_t count) {
    // The 8-bit case needs the count check first: a negative count cast to size_t would become a
    // huge length.
    if constexpr (sizeof(CharT) == 1) {
        if (count <= 0) return -1;
        const void* hit = ::memrchr(begin, '\n', static_cast<std::size_t>(count));
        return hit == nullptr ? -1 : static_cast<const CharT*>(hit) - begin;
    }
    for (std::int64_t i = count - 1; i >= 0; --i)
        if (begin[i] == CharT('\n')) return i;
    return -1;
}

template <class CharT>
std::int64_t FindFirst(const CharT* begin, std::int64_t count) {
    if constexpr (sizeof(CharT) == 1) {
        if (count <= 0) return -1;
        const void* hit = std::memchr(begin, '\n', static_cast<std::size_t>(count));
        return hit == nullptr ? -1 : static_cast<const CharT*>(hit) - begin;
    }
    for (std::int64_t i = 0; i < count; ++i)
        if (begin[i] == CharT('\n')) return i;
    return -1;
}

}  // namespace

template <class CharT>
ReadBlock<CharT>::ReadBlock(BlockReleaseMessenger<CharT>* messenger, std::uint64_t blockSize,
                            std::uint64_t chunkSize, std::int32_t splitBudget, std::uint64_t skipLength,
                            bool lineMode, const std::atomic<bool>* cancel, std::uint64_t ringIndex)
    : m_messenger(messenger),
      m_chunkSize(chunkSize),
      m_splitBudget(splitBudget),
      m_capacity(blockSize),
      m_cancel(cancel),
      m_ringIndex(ringIndex),
      m_skipLength(skipLength),
      m_lineMode(lineMode) {
    // One character more than the block size, because Split writes a terminator after the last
    // character even when the block is full. The sum is rounded up to a multiple of the alignment,
    // as aligned_alloc expects: 65536 bytes of 8-bit text give 65537, then 69632.
    std::size_t bytes = static_cast<std::size_t>(blockSize) + sizeof(CharT);
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    m_buffer = static_cast<CharT*>(std::aligned_alloc(kAlignment, bytes));
    if (m_buffer == nullptr) throw std::bad_alloc();
}

template <class CharT>
ReadBlock<CharT>::~ReadBlock() {
    std::free(m_buffer);
}

// Appends to the list, so chunks have to be added in file order. The text isn't copied: it must
// lie in m_buffer or m_join and stay put until the chunk is released. The reference for the chunk
// isn't taken here but at the end of Split, for all of them together.
template <class CharT>
void ReadBlock<CharT>::AddChunk(CharT* text, std::int64_t length, std::int64_t position) {
    Chunk<CharT>* chunk = m_messenger->GetChunkRecord();
    chunk->text = text;
    chunk->next = nullptr;
    chunk->position = position;
    chunk->length = length;
    chunk->owner = this;
    chunk->releaseTarget = this;
    chunk->valid = m_lineMode ? 1 : 0;
    chunk->final = (m_flags & eBlock_Wrapped) != 0 ? 1 : 0;
    chunk->sequence = 0;
    if (m_tail != nullptr)
        m_tail->next = chunk;
    else
        m_head = chunk;
    m_tail = chunk;
    ++m_count;
}

// The budget is a depth, not a number of chunks: both halves go on with one less, so a budget of 3
// gives up to 8 chunks. The left half is handled by recursion before the loop continues with the
// right one, which keeps the list in file order. If the left half holds no line feed, the range
// stays whole.
template <class CharT>
void ReadBlock<CharT>::SplitIntoChunks(CharT* start, CharT* end, std::int32_t budget) {
    for (;;) {
        if (budget > 0 && end - start > kSplitThreshold) {
            CharT* p = start + (end - start) / 2;
            while (p > start + 1 && p[-1] != CharT('\n')) --p;
            if (p[-1] == CharT('\n')) {
                // The line feed at the cut becomes the terminator of the left part and belongs to
                // neither chunk.
                p[-1] = CharT(0);
                --budget;
                SplitIntoChunks(start, p - 1, budget);
                start = p;
                continue;
            }
        }
        AddChunk(start, end - start,
                 m_filePosition +
                     static_cast<std::int64_t>(start - m_buffer) * static_cast<std::int64_t>(sizeof(CharT)));
        return;
    }
}

// Handles line mode. When allUsed is false, the text after the last line feed goes to m_carry for
// the next block; when it is true, that text is delivered as the last line. A first block starts
// at its offset, while a later one first completes the line carried into m_join.
template <class CharT>
void ReadBlock<CharT>::SplitAtLastLine(std::int64_t chars, bool allUsed) {
    CharT* data = m_buffer;
    constexpr auto unit = static_cast<std::int64_t>(sizeof(CharT));
    // Where the first whole line starts, and the end of the range of whole lines.
    std::int64_t start = 0;
    std::int64_t end = chars;
    bool haveRange = true;
    if ((m_flags & eBlock_First) != 0) {
        start = static_cast<std::int64_t>(m_startOffset) / unit;
        // The byte-order mark is never part of a line.
        if (m_filePosition == 0)
            start = std::max<std::int64_t>(start, static_cast<std::int64_t>(m_skipLength) / unit);
        if (start > chars) start = chars;
        if (!allUsed) {
            // For "ab\ncd\nef" from 0, last is 5: "ef" is carried and the range becomes "ab\ncd",
            // its final line feed replaced by a terminator.
            const std::int64_t last = FindLast(data + start, chars - start);
            if (last < 0) {
                m_carry.assign(data + start, data + chars);
                return;
            }
            end = start + last;
            m_carry.assign(data + end + 1, data + chars);
            data[end] = CharT(0);
        } else if (chars == start) {
            haveRange = false;
        }
    } else {
        const std::int64_t first = FindFirst(data, chars);
        const std::int64_t carried = static_cast<std::int64_t>(m_join.size());
        if (first < 0) {
            // No line feed at all: the whole block continues the carried line.
            if (!allUsed) {
                // The line is longer than this block, so the carry passes through and grows; no
                // chunk comes out of this block.
                m_carry = std::move(m_join);
                m_carry.append(data, data + chars);
                m_join.clear();
                return;
            }
            m_join.append(data, data + chars);
            if (!m_join.empty())
                AddChunk(m_join.data(), static_cast<std::int64_t>(m_join.size()),
                         m_filePosition - carried * unit);
            return;
        }
        if (!allUsed) {
            // Can't be -1 here, since FindFirst has already found a line feed; both may have found
            // the same one.
            end = FindLast(data, chars);
            m_carry.assign(data + end + 1, data + chars);
            data[end] = CharT(0);
        }
        // Append before AddChunk: the chunk points into m_join, and growing the string could move
        // its storage. The position goes back by the carried part: 10 carried characters of 2
        // bytes and a block at 4096 give 4076.
        m_join.append(data, data + first);
        AddChunk(m_join.data(), static_cast<std::int64_t>(m_join.size()), m_filePosition - carried * unit);
        start = first + 1;
        // The first line feed was also the last: no whole line follows the joined one.
        if (start > end || (allUsed && start == chars)) haveRange = false;
    }
    if (!haveRange) return;
    // The final line feed of the data ends the last line; without one the last line still counts.
    if (allUsed && end > start && data[end - 1] == CharT('\n')) {
        // Without this, "a\nb\n" would appear to have an empty third line. Only one line feed
        // goes, so "a\n\n" keeps its empty second line.
        --end;
        data[end] = CharT(0);
    }
    SplitIntoChunks(data + start, data + end, m_splitBudget);
}

template <class CharT>
Chunk<CharT>* ReadBlock<CharT>::Fill(SharedFileHandle& reader, std::int64_t filePosition,
                                     std::int64_t sectionStart, const BlockDescriptor& descriptor,
                                     std::uint64_t sequence, bool lastOfRange) {
    Claim();
    Read(reader, filePosition, sectionStart, descriptor, sequence);
    return Split(lastOfRange);
}

template <class CharT>
void ReadBlock<CharT>::Read(SharedFileHandle& reader, std::int64_t filePosition, std::int64_t sectionStart,
                            const BlockDescriptor& descriptor, std::uint64_t sequence) {
    m_flags = descriptor.flags;
    m_startOffset = descriptor.startOffset;
    m_descriptorSize = descriptor.size;
    m_filePosition = filePosition;
    m_sequence = sequence;
    std::int64_t bytes = 0;
    // Remembered for Split, which treats a read skipped for a cancel differently from one that
    // returned nothing.
    m_readCanceled = m_cancel != nullptr && m_cancel->load();
    if (!m_readCanceled)
        bytes = reader.Read(m_buffer, static_cast<std::int64_t>(m_capacity), filePosition - sectionStart);
    if (bytes < 0) bytes = 0;
    // The read asks for the full capacity; what lies beyond the descriptor's size is cut off here.
    if (bytes > static_cast<std::int64_t>(m_descriptorSize)) bytes = m_descriptorSize;
    m_bytes = static_cast<std::uint32_t>(bytes);
}

template <class CharT>
Chunk<CharT>* ReadBlock<CharT>::Split(bool lastOfRange) {
    // A very long line may have grown these strings, so their storage is given back, not just
    // their contents.
    m_join.clear();
    m_join.shrink_to_fit();
    m_carry.clear();
    m_carry.shrink_to_fit();
    m_head = m_tail = nullptr;
    m_count = 0;

    if (m_lineMode && (m_flags & eBlock_First) == 0 && previous != this && !previous->m_carry.empty()) {
        m_join = std::move(previous->m_carry);
        previous->m_carry.clear();
        // The previous block held one reference for its carry. Taking the carry drops it, and if
        // all its chunks were released earlier, this is the moment that block becomes free.
        if (previous->m_refCount.fetch_sub(1) == 1 && previous->m_refCount.load() == 0)
            m_messenger->BlockFreed(previous);
    }

    const auto bytes = static_cast<std::int64_t>(m_bytes);
    const bool canceled = m_readCanceled;
    const std::int64_t chars = bytes / static_cast<std::int64_t>(sizeof(CharT));
    m_buffer[chars] = CharT(0);

    // A short read counts as the end of the data, just like the explicit flags.
    const bool allUsed =
        lastOfRange || static_cast<std::uint64_t>(bytes) < m_capacity || (m_flags & eBlock_LastOfFile) != 0;
    if (m_lineMode) {
        // A read that failed still delivers the line carried in, so nothing is lost; a read skipped
        // for a cancel delivers nothing, since the carried part is only the start of its line.
        if (canceled)
            m_join.clear();
        else if (bytes > 0 || !m_join.empty())
            SplitAtLastLine(chars, allUsed);
    } else if (bytes > 0) {
        // Rounded down to whole characters: a chunk size of 5 with 16-bit text gives steps of 4.
        // Zero means one chunk for the block. The length given to these chunks is in bytes,
        // whereas in line mode it is in characters.
        const std::uint64_t step =
            m_chunkSize == 0 ? m_capacity : m_chunkSize / sizeof(CharT) * sizeof(CharT);
        for (std::uint64_t at = 0; at < static_cast<std::uint64_t>(bytes); at += step) {
            const std::uint64_t length =
                std::min<std::uint64_t>(step, static_cast<std::uint64_t>(bytes) - at);
            AddChunk(m_buffer + at / sizeof(CharT), static_cast<std::int64_t>(length),
                     m_filePosition + static_cast<std::int64_t>(at));
        }
    }
    // The claim's own reference goes once the chunks hold theirs; none of them is out yet.
    m_refCount.fetch_add(static_cast<std::int32_t>(m_count) + (m_carry.empty() ? 0 : 1));
    m_refCount.fetch_sub(1);
    Chunk<CharT>* list = m_head;
    m_head = m_tail = nullptr;
    m_count = 0;
    return list;
}

// Drops one reference, whichever chunk is passed. Text from this block, including a joined line,
// must not be used after its chunk's release, as the block may be filled again. The result tells
// whether the block is free.
template <class CharT>
bool ReadBlock<CharT>::ReleaseChunk(Chunk<CharT>*) {
    if (m_refCount.fetch_sub(1) == 1 && m_refCount.load() == 0) {
        m_messenger->BlockFreed(this);
        return true;
    }
    return m_refCount.load() == 0;
}

template class ReadBlock<char>;
template class ReadBlock<char16_t>;

}  // namespace vuna
