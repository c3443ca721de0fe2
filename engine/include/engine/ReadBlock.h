#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/BlockDescriptor.h"
#include "engine/BlockReleaseMessenger.h"
#include "engine/Chunk.h"
#include "engine/ProviderBlockRelease.h"

namespace vuna {

class SharedFileHandle;

// One buffer of a DataProvider's ring. A fill reads one block of the plan and cuts it into
// chunks; the block is lent to its chunks by reference count and may be filled again only when
// every chunk has been released and the next block has taken the text it carries over.
//
// Line mode keeps lines whole across blocks: the text after the last line feed is carried to the
// next block, which joins it with its own head into one chunk. A line longer than a block is
// carried on block after block until its end turns up; the last block of a range carries nothing.
template <class CharT>
class ReadBlock : public ProviderBlockRelease<CharT> {
public:
    ReadBlock(BlockReleaseMessenger<CharT>* messenger, std::uint64_t blockSize, std::uint64_t chunkSize,
              std::int32_t splitBudget, std::uint64_t skipLength, bool lineMode,
              const std::atomic<bool>* cancel, std::uint64_t ringIndex);
    ~ReadBlock();
    ReadBlock(const ReadBlock&) = delete;
    ReadBlock& operator=(const ReadBlock&) = delete;

    // Reads the descriptor's block at filePosition (absolute; the handle reads relative to
    // sectionStart) and returns its chunks in file order, linked through next. lastOfRange: the
    // descriptor ends its range, so everything read is used.
    Chunk<CharT>* Fill(SharedFileHandle& reader, std::int64_t filePosition, std::int64_t sectionStart,
                       const BlockDescriptor& descriptor, std::uint64_t sequence, bool lastOfRange);

    // Fill in three steps, so that several blocks are read at once: Claim makes a free block
    // busy, Read places the block's bytes (no lock needed, nothing else touches a claimed
    // block), Split cuts them into chunks; the Splits of a ring run in plan order, since each
    // takes the text its predecessor carries over.
    void Claim() { m_refCount.store(1); }
    void Read(SharedFileHandle& reader, std::int64_t filePosition, std::int64_t sectionStart,
              const BlockDescriptor& descriptor, std::uint64_t sequence);
    Chunk<CharT>* Split(bool lastOfRange);

    // Counts one chunk off; the release that frees the block tells the provider. True when no
    // reference remains.
    bool ReleaseChunk(Chunk<CharT>* chunk) override;

    bool IsFree() const { return m_refCount.load() == 0; }
    std::int32_t RefCount() const { return m_refCount.load(); }
    std::uint64_t RingIndex() const { return m_ringIndex; }
    std::uint64_t Sequence() const { return m_sequence; }

    ReadBlock* next = nullptr;
    ReadBlock* previous = nullptr;

private:
    void SplitAtLastLine(std::int64_t chars, bool allUsed);
    void SplitIntoChunks(CharT* start, CharT* end, std::int32_t budget);
    void AddChunk(CharT* text, std::int64_t length, std::int64_t position);

    BlockReleaseMessenger<CharT>* m_messenger;
    std::uint64_t m_chunkSize;
    std::int32_t m_splitBudget;
    std::atomic<std::int32_t> m_refCount{0};
    std::uint64_t m_capacity;  // bytes
    std::uint64_t m_startOffset = 0;
    std::uint32_t m_bytes = 0;
    const std::atomic<bool>* m_cancel;
    std::int64_t m_filePosition = 0;
    CharT* m_buffer = nullptr;  // capacity + one character, aligned to 4096 bytes
    std::uint64_t m_ringIndex;
    std::uint64_t m_sequence = 0;
    std::uint64_t m_skipLength;
    std::uint32_t m_flags = 0;
    std::uint32_t m_descriptorSize = 0;
    bool m_readCanceled = false;  // Read skipped the file for a cancel
    bool m_lineMode;
    Chunk<CharT>* m_head = nullptr;
    Chunk<CharT>* m_tail = nullptr;
    std::uint64_t m_count = 0;
    std::basic_string<CharT> m_join;   // carried-in text + this block's head
    std::basic_string<CharT> m_carry;  // text after this block's last line feed
};

extern template class ReadBlock<char>;
extern template class ReadBlock<char16_t>;

}  // namespace vuna
