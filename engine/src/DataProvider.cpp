/*
 * Reads a file in blocks through a ring of buffers and hands it out as a queue of chunks. The
 * constructor plans the blocks, from the start position to the end of the file and then from the
 * section start up to the start position. ReadNextBlock reads them, several at once, but splits
 * them strictly in plan order. NextChunk takes chunks from the queue, and ReleaseChunk gives them
 * back, which can free a block and so start the next read. m_readLock guards the ring and the
 * reading position, m_queueLock the ready chunks and m_nodeLock the free chunk records.
 */
#include "engine/DataProvider.h"

#include <algorithm>

#include "ReaderPackage.h"
#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

constexpr std::uint32_t kChunkWaitMs = 50;

}  // namespace

// The block size is rounded down to whole characters, with one character as the minimum: for
// char16_t, 1001 bytes become 1000.
template <class CharT>
DataProvider<CharT>::DataProvider(std::string path, std::uint64_t skipLength, std::atomic<bool>* ownerFlag,
                                  bool lineMode, std::int64_t startPosition, std::int64_t sectionStart,
                                  std::uint64_t blockSize, std::uint64_t chunkSize, std::int32_t splitDepth,
                                  std::uint32_t blockCount, bool ownPool, const std::atomic<bool>* cancel)
    : m_path(std::move(path)),
      m_cancel(cancel),
      m_file(m_path, sectionStart, 0, 0, ownerFlag),
      m_skipLength(skipLength),
      m_lineMode(lineMode),
      m_blockSize(std::max<std::uint64_t>(blockSize / sizeof(CharT) * sizeof(CharT), sizeof(CharT))),
      m_sectionStart(sectionStart) {
    m_acquired = m_file.Acquire() >= 0;
    if (ownPool) m_ownPool = std::make_unique<Orvik::ThreadPool>(2, false, u"DataProvider");

    const std::int64_t size = m_file.GetFileSize();
    const auto bs = static_cast<std::int64_t>(m_blockSize);
    if (size > sectionStart) m_plan.reserve(static_cast<std::size_t>((size - sectionStart) / bs + 3));
    // Forward range: from the block holding the start position to the end of the file.
    const std::int64_t first = sectionStart + std::max<std::int64_t>(startPosition, 0);
    // Blocks lie on multiples of the block size from the start of the file, so the first may begin
    // before the wanted position, and startOffset marks the part to skip. With bs 100, a section
    // at 0, a start at 250 and a file size of 420, this range is blocks 2, 3 and 4, with
    // startOffset 50 in block 2 and size 20 in block 4.
    std::int64_t offset = first - first % bs;
    std::int64_t startOffset = first % bs;
    bool firstOfPart = true;
    for (; offset < size; offset += bs, startOffset = 0, firstOfPart = false) {
        BlockDescriptor d;
        d.blockIndex = static_cast<std::uint32_t>(offset / bs);
        d.startOffset = static_cast<std::uint32_t>(startOffset);
        d.size = static_cast<std::uint32_t>(offset + bs < size ? bs : size - offset);
        d.flags = (offset + bs >= size ? eBlock_LastOfFile : 0u) | (firstOfPart ? eBlock_First : 0u);
        m_plan.push_back(d);
    }
    // Wrapped range: from the section start up to the start position.
    if (startPosition > 0) {
        offset = sectionStart - sectionStart % bs;
        startOffset = sectionStart % bs;
        firstOfPart = true;
        for (; offset < first; offset += bs, startOffset = 0, firstOfPart = false) {
            // The last block ends at the start position: in the same example blocks 0, 1 and 2
            // follow, block 2 now with size 50, which is where the forward range began.
            const std::int64_t blockBytes = offset + bs < first ? bs : first - offset;
            if (startOffset >= blockBytes) continue;
            BlockDescriptor d;
            d.blockIndex = static_cast<std::uint32_t>(offset / bs);
            d.startOffset = static_cast<std::uint32_t>(startOffset);
            d.size = static_cast<std::uint32_t>(blockBytes);
            d.flags = firstOfPart ? (eBlock_First | eBlock_Wrapped | eBlock_NoJoin) : eBlock_Wrapped;
            m_plan.push_back(d);
        }
    }
    auto& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) log.writeMessage(u"Dataprovider made %d blocks", static_cast<int>(m_plan.size()));

    const std::uint32_t count = std::max<std::uint32_t>(blockCount, 2);
    for (std::uint32_t i = 0; i < count; ++i)
        m_blocks.push_back(std::make_unique<ReadBlock<CharT>>(this, m_blockSize, chunkSize, splitDepth,
                                                              skipLength, lineMode, cancel, i));
    for (std::uint32_t i = 0; i < count; ++i) {
        m_blocks[i]->next = m_blocks[(i + 1) % count].get();
        m_blocks[i]->previous = m_blocks[(i + count - 1) % count].get();
    }
    m_current = m_blocks[0].get();
    m_nextSplit = m_current;
    m_readDone.assign(count, false);
}

template <class CharT>
DataProvider<CharT>::~DataProvider() {
    // Queued packages hold a pointer to this object, so they must end before the file and the
    // blocks go.
    if (m_ownPool) {
        m_ownPool->waitForFinished();
        m_ownPool.reset();
    }
    if (m_acquired) m_file.ReleaseUse();
}

template <class CharT>
bool DataProvider<CharT>::NextIsFree() const {
    return m_current->IsFree() && m_nextRead < m_plan.size();
}

// The caller holds m_queueLock. The sequence number is given at hand-out, so it runs without gaps
// in queue order.
template <class CharT>
Chunk<CharT>* DataProvider<CharT>::PopReady() {
    Chunk<CharT>* chunk = m_readyHead;
    if (chunk == nullptr) return nullptr;
    m_readyHead = chunk->next;
    if (m_readyHead == nullptr) m_readyTail = nullptr;
    --m_readyCount;
    chunk->next = nullptr;
    chunk->sequence = m_sequence++;
    return chunk;
}

// A null result does not by itself mean the end: it also comes on cancel, or when the wait ran out
// with nothing queued. IsExhausted tells the end apart.
template <class CharT>
Chunk<CharT>* DataProvider<CharT>::NextChunk() {
    {
        TracedLock hold(m_queueLock);
        if (Chunk<CharT>* chunk = PopReady()) return chunk;
    }
    if (m_cancel != nullptr && m_cancel->load()) return nullptr;
    RequestRead(false);
    if (IsExhausted()) return nullptr;
    // Bounded, so that the caller sees its cancel flag while the workers hold every block.
    m_ready.wait(kChunkWaitMs);
    TracedLock hold(m_queueLock);
    return PopReady();
}

template <class CharT>
bool DataProvider<CharT>::IsExhausted() {
    // A block's chunks and the step of m_nextDescriptor are both stored under one hold of this
    // lock, so the last chunks cannot be missed between the two.
    TracedLock hold(m_queueLock);
    return m_nextDescriptor >= m_plan.size() && m_readyHead == nullptr;
}

template <class CharT>
void DataProvider<CharT>::RequestRead(bool lockHeld) {
    if (m_ownPool) {
        TracedLock hold(m_readLock);
        if (NextIsFree() && !m_reading.load()) m_ownPool->addPackage(new ReaderPackage<CharT>(this));
        return;
    }
    // The read takes the lock itself: it lets go of it while the file is read.
    ReadNextBlock(lockHeld);
}

template <class CharT>
void DataProvider<CharT>::ReadNextBlock(bool) {
    // Reads run outside the read lock, several at once (one per releasing thread, up to
    // kReaders); the blocks are split and queued in plan order by whichever thread finds the
    // next one read.
    constexpr std::uint32_t kReaders = 4;
    TracedLock hold(m_readLock);
    // A release during a split on this thread leaves the reading to the loop below.
    if (m_splitter == std::this_thread::get_id()) return;
    while (NextIsFree() && m_readers < kReaders) {
        ReadBlock<CharT>* block = m_current;
        m_current = block->next;
        const std::uint64_t index = m_nextRead++;
        const BlockDescriptor d = m_plan[index];
        block->Claim();
        ++m_readers;
        m_reading.store(true);
        // Unlocked only if this thread holds the lock once; otherwise it reads under it.
        m_readLock.Unlock();
        block->Read(m_file, static_cast<std::int64_t>(d.blockIndex) * static_cast<std::int64_t>(m_blockSize),
                    m_sectionStart, d, index);
        m_readLock.Lock();
        --m_readers;
        m_readDone[block->RingIndex()] = true;
        if (m_splitter != std::thread::id()) continue;  // that thread splits this block too
        m_splitter = std::this_thread::get_id();
        // Reads may end in any order. If block 5 is done before block 4, its flag is set but
        // m_nextSplit still points to 4, so nothing is split yet; once 4 is done, this loop takes
        // 4 and then 5.
        while (m_nextDescriptor < m_nextRead && m_readDone[m_nextSplit->RingIndex()]) {
            ReadBlock<CharT>* ready = m_nextSplit;
            m_readDone[ready->RingIndex()] = false;
            m_nextSplit = ready->next;
            const std::uint64_t at = m_nextDescriptor;
            const BlockDescriptor& current = m_plan[at];
            // The plan jumps back where the wrapped range starts, as in 2, 3, 4, 0. Equal indexes
            // count too: a one-block file started in its middle is planned as 0, 0.
            if (!m_wrapped.load() && at > 0 && m_plan[at - 1].blockIndex >= current.blockIndex)
                m_wrapped.store(true);
            const bool lastOfRange = at + 1 == m_plan.size() || (m_plan[at + 1].flags & eBlock_First) != 0;
            Chunk<CharT>* list = ready->Split(lastOfRange);
            TracedLock queue(m_queueLock);
            while (list != nullptr) {
                Chunk<CharT>* chunk = list;
                list = list->next;
                chunk->next = nullptr;
                if (m_readyTail != nullptr)
                    m_readyTail->next = chunk;
                else
                    m_readyHead = chunk;
                m_readyTail = chunk;
                ++m_readyCount;
            }
            ++m_nextDescriptor;
            m_ready.set();
        }
        m_splitter = std::thread::id();
    }
    m_reading.store(m_readers > 0);
}

// The block is told first, while the chunk's fields are intact; only then does the record go to
// the free list. The caller must not touch the chunk afterwards, because GetChunkRecord may hand
// it out again.
template <class CharT>
bool DataProvider<CharT>::ReleaseChunk(Chunk<CharT>* chunk) {
    if (chunk == nullptr) return false;
    if (chunk->releaseTarget != nullptr && chunk->releaseTarget->ReleaseChunk(chunk)) RequestRead(false);
    TracedLock hold(m_nodeLock);
    // The chunk and any chained behind it go back to the free list.
    while (chunk != nullptr) {
        Chunk<CharT>* following = chunk->next;
        chunk->next = nullptr;
        if (m_freeTail != nullptr)
            m_freeTail->next = chunk;
        else
            m_freeHead = chunk;
        m_freeTail = chunk;
        ++m_freeCount;
        chunk = following;
    }
    return false;
}

template <class CharT>
void DataProvider<CharT>::BlockFreed(ReadBlock<CharT>*) {
    if (m_cancel != nullptr && m_cancel->load()) {
        // Nothing more is read, but a NextChunk waiting for this block must wake and end.
        m_ready.set();
        return;
    }
    RequestRead(false);
}

// Records are owned by m_records for the provider's life and only circulate through the free list.
// A reused one is reset to default values, so nothing of its former chunk remains.
template <class CharT>
Chunk<CharT>* DataProvider<CharT>::GetChunkRecord() {
    TracedLock hold(m_nodeLock);
    if (Chunk<CharT>* chunk = m_freeHead) {
        m_freeHead = chunk->next;
        if (m_freeHead == nullptr) m_freeTail = nullptr;
        --m_freeCount;
        *chunk = Chunk<CharT>();
        return chunk;
    }
    m_records.push_back(std::make_unique<Chunk<CharT>>());
    return m_records.back().get();
}

template class DataProvider<char>;
template class DataProvider<char16_t>;

}  // namespace vuna
