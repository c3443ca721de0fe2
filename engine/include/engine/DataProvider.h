#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/BlockDescriptor.h"
#include "engine/BlockReleaseMessenger.h"
#include "engine/Chunk.h"
#include "engine/ProviderBlockRelease.h"
#include "engine/ReadBlock.h"
#include "engine/SharedFileHandle.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/EventEx.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

// The block source of the engine's work packages: cuts a file's section into a plan of blocks,
// reads them ahead into a small ring of ReadBlocks and hands out their chunks of whole lines in
// file order. A ring block is read again only when all its chunks are released, so memory stays
// bounded by the ring however large the file is.
//
// The plan runs from the start position to the end of the file, then (start position > 0) from
// the section start up to the start position (the wrapped range). 8-bit (char) and UTF-16
// (char16_t) text; positions, sizes and the block size are in bytes.
//
// One driver thread calls NextChunk and IsExhausted; any thread gives a chunk back with
// ReleaseChunk, which may read the next block on that thread, beside the reads of other threads
// (or on the provider's own two-thread pool when it has one).
template <class CharT>
class DataProvider : public ProviderBlockRelease<CharT>, public BlockReleaseMessenger<CharT> {
public:
    // skipLength: the byte-order mark's length, never part of a line. ownerFlag: the owner's
    // mirror flag, handed to the shared file handle. blockCount is at least 2 (a block that
    // carries a line must stay busy until the next one takes it). cancel may be null.
    DataProvider(std::string path, std::uint64_t skipLength, std::atomic<bool>* ownerFlag, bool lineMode,
                 std::int64_t startPosition, std::int64_t sectionStart, std::uint64_t blockSize,
                 std::uint64_t chunkSize, std::int32_t splitDepth, std::uint32_t blockCount, bool ownPool,
                 const std::atomic<bool>* cancel);
    ~DataProvider();
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;

    // The next chunk in plan order, numbered; null when none is ready after a short wait (ask
    // again unless IsExhausted), when the plan is done, or once cancelled and nothing is queued.
    Chunk<CharT>* NextChunk();
    // Every block read and every chunk handed out.
    bool IsExhausted();

    // Gives a chunk back: releases it to its block (which may start further reading) and keeps
    // the record for reuse. Returns false.
    bool ReleaseChunk(Chunk<CharT>* chunk) override;
    void BlockFreed(ReadBlock<CharT>* block) override;
    Chunk<CharT>* GetChunkRecord() override;

    // Reads as far as the ring allows (synchronously, or by a reader package on the own pool).
    void RequestRead(bool lockHeld);
    // Reads the free blocks the ring allows and queues every block read, in plan order. Takes the
    // read lock itself and lets go of it during each read, so that other threads read beside; a
    // caller that holds the lock already (lockHeld) reads under it. The lock is let go and taken
    // again inside, which the analysis cannot follow.
    void ReadNextBlock(bool lockHeld) VUNA_NO_THREAD_SAFETY_ANALYSIS;

    const std::vector<BlockDescriptor>& GetBlockPlan() const { return m_plan; }
    // Set once a block of the plan did not lie after its predecessor.
    bool IsWrapped() const { return m_wrapped.load(); }

private:
    bool NextIsFree() const;
    Chunk<CharT>* PopReady();

    std::uint64_t m_nextDescriptor = 0;  // the next block of the plan to hand out (under both locks)
    // Under m_readLock: the next block of the plan to read, the ring block the next read goes
    // to and the one to split next, which blocks of the ring have been read, how many reads run,
    // and the thread splitting (a release on it must not split again in between).
    std::uint64_t m_nextRead = 0;
    ReadBlock<CharT>* m_nextSplit = nullptr;
    std::vector<bool> m_readDone;
    std::uint32_t m_readers = 0;
    std::thread::id m_splitter;
    std::vector<BlockDescriptor> m_plan;
    std::string m_path;
    const std::atomic<bool>* m_cancel;
    SharedFileHandle m_file;
    bool m_acquired = false;
    EventEx m_ready{false, false};  // auto-reset: a set before the wait is not lost
    std::uint64_t m_skipLength;
    bool m_lineMode;
    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_wrapped{false};
    std::uint64_t m_blockSize;
    std::int64_t m_sectionStart;
    ReadBlock<CharT>* m_current = nullptr;
    std::vector<std::unique_ptr<ReadBlock<CharT>>> m_blocks;
    Chunk<CharT>* m_readyHead = nullptr;
    Chunk<CharT>* m_readyTail = nullptr;
    std::uint64_t m_readyCount = 0;
    Chunk<CharT>* m_freeHead = nullptr;
    Chunk<CharT>* m_freeTail = nullptr;
    std::uint64_t m_freeCount = 0;
    std::vector<std::unique_ptr<Chunk<CharT>>> m_records;  // every record ever made
    TracedCriticalSection m_readLock;
    TracedCriticalSection m_queueLock;
    TracedCriticalSection m_nodeLock;
    std::int64_t m_sequence = 0;
    std::unique_ptr<Orvik::ThreadPool> m_ownPool;
};

using DataProvider8 = DataProvider<char>;
using DataProvider16 = DataProvider<char16_t>;

extern template class DataProvider<char>;
extern template class DataProvider<char16_t>;

}  // namespace vuna
