#include "engine/internal/LineFileBackground.h"
#include "engine/internal/TriggerState.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "BlockLockScope.h"
#include "engine/BlockLineCounter.h"
#include "engine/internal/FolderWatcher.h"
#include "engine/LineInfoCache.h"
#include "engine/ReadBuffer.h"
#include "engine/SectionFile.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/WorkTuningTable.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"
#include "orvik/WorkPackage.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

// Readers of one line-information pass: one section reader and one block buffer per pool
// thread, so concurrent reads never share a file position or a buffer.
struct ReaderPool {
    std::vector<std::unique_ptr<SectionFile>> readers;
    std::vector<ReadBuffer*> all;
    std::vector<ReadBuffer*> free;
    std::mutex lock;
    std::condition_variable finished;
    std::uint64_t finishedCount = 0;
    // Set when the path no longer names the file the readers hold: the blocks not read yet are
    // left as estimates, as after a short read.
    std::atomic<bool> replaced{false};
    std::string path;
    bool held = false;
    dev_t device = 0;
    ino_t inode = 0;

    ReaderPool(std::size_t count, const std::string& filePath, std::int64_t sectionStart,
               std::int64_t blockSize)
        : path(filePath) {
        for (std::size_t i = 0; i < count; ++i) {
            readers.push_back(std::make_unique<SectionFile>(path, sectionStart, nullptr));
            // Open for the whole pass: a read per block must not stat, open and close the file.
            const int fd = readers.back()->GetHandle().Acquire();
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                if (fd >= 0) readers.back()->GetHandle().ReleaseUse();
                readers.pop_back();
                continue;
            }
            if (!held) {
                device = st.st_dev;
                inode = st.st_ino;
                held = true;
            }
            ReadBuffer* buffer = readers.back()->CreateReadBuffer(blockSize, false);
            if (buffer == nullptr) {
                readers.back()->GetHandle().ReleaseUse();
                readers.pop_back();
                continue;
            }
            buffer->noChecksum = true;
            all.push_back(buffer);
            free.push_back(buffer);
        }
    }
    ~ReaderPool() {
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i]->owner->ReleaseReadBuffer(all[i]);
            readers[i]->GetHandle().ReleaseUse();
        }
    }
    // Whether the path names another file than the one held (or none): notes it for the readers.
    bool CheckReplaced() {
        if (!held) return false;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || st.st_dev != device || st.st_ino != inode) replaced.store(true);
        return replaced.load();
    }
    void Done() {
        std::lock_guard<std::mutex> guard(lock);
        ++finishedCount;
        finished.notify_all();
    }
};

struct LinePosJob {
    ReaderPool* pool = nullptr;
    std::atomic<std::uint8_t> done{0};  // 1: entry exact, 2: skipped on cancel, 3: read short
    BlockEntry* entry = nullptr;
    std::int32_t index = 0;
    std::int64_t blockSize = 0;
    std::int64_t expected = 0;  // bytes of the block in the file the pass was planned for
    bool wide = false;
    std::int64_t bomLength = 0;
    // The pass's own copies: a new time pattern may be set while it runs.
    const TimestampFormat<char>* format8 = nullptr;
    const TimestampFormat<char16_t>* format16 = nullptr;
    const std::atomic<std::uint8_t>* cancel = nullptr;
};

class LinePosWorkPackage : public Orvik::WorkPackage {
public:
    explicit LinePosWorkPackage(LinePosJob* job) : WorkPackage(true), m_job(job) {}
    void run(std::int32_t) override {
        LinePosJob& job = *m_job;
        BlockEntry& entry = *job.entry;
        std::uint8_t result = 1;
        if (job.cancel->load() != 0) {
            result = 2;
        } else if (job.pool->replaced.load()) {
            result = 3;
        } else if (!(entry.IsFull() && !entry.IsEstimate())) {
            ReadBuffer* buffer = nullptr;
            {
                std::lock_guard<std::mutex> guard(job.pool->lock);
                if (!job.pool->free.empty()) {
                    buffer = job.pool->free.back();
                    job.pool->free.pop_back();
                }
            }
            if (buffer != nullptr) {
                FillReadBuffer(buffer, job.index * job.blockSize, true);
                // Fewer bytes than planned: the file shrank or went away. Counting them would
                // make a wrong block exact; it stays an estimate.
                if (buffer->dataLength < job.expected)
                    result = 3;
                else
                    Count(*buffer, entry);
                std::lock_guard<std::mutex> guard(job.pool->lock);
                job.pool->free.push_back(buffer);
            } else {
                // No reader: the file could not be opened for the pass.
                result = 3;
            }
        }
        job.done.store(result);
        job.pool->Done();
    }

private:
    void Count(const ReadBuffer& buffer, BlockEntry& entry) const {
        const auto bytes = static_cast<std::size_t>(std::max<std::int64_t>(buffer.dataLength, 0));
        const BlockLineCount c = m_job->wide ? BlockLineCounter::Count16(buffer.data, bytes)
                                             : BlockLineCounter::Count8(buffer.data, bytes);
        const std::int64_t unit = m_job->wide ? 2 : 1;
        entry.lineEnds = c.lineFeeds;
        entry.firstLineOffset = m_job->index == 0     ? 0
                                : c.firstLineFeed < 0 ? UINT32_MAX
                                                      : static_cast<std::uint32_t>(c.firstLineFeed + unit);
        entry.longest = c.longest;
        entry.checksum = buffer.checksum;
        const std::int64_t firstLine = m_job->index == 0     ? m_job->bomLength
                                       : c.firstLineFeed < 0 ? -1
                                                             : c.firstLineFeed + unit;
        entry.firstTime = FirstTimestampIn(buffer.data, buffer.dataLength, firstLine, m_job->wide,
                                           *m_job->format8, *m_job->format16);
        entry.flags = 0;
        if (buffer.dataLength == m_job->blockSize) entry.flags |= BlockEntry::kFull;
        if (bytes > 0 && !c.endsWithLineFeed) entry.flags |= BlockEntry::kUnterminated;
        if (c.hasNul) entry.flags |= BlockEntry::kHasNul;
    }
    LinePosJob* m_job;
};

// What happened to a file that gave fewer bytes than it had: gone, or shrunk or replaced.
FileState StateAfterShortRead(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 ? eFileState_Deleted : eFileState_Recreated;
}

}  // namespace

LineFileBackground::LineFileBackground(VirtualLineFile& file) : m_file(file) {}

LineFileBackground::~LineFileBackground() { Stop(); }

void LineFileBackground::Start() {
    VirtualLineFile& f = m_file;
    const bool checking = !f.m_noChangeCheck;
    UpdateChecker::Hooks hooks;
    hooks.started = [this, checking] {
        const std::string log = Orvik::toUtf8(Orvik::DebugMessenger::getInstance().getOutputFile());
        if (checking && log != m_file.GetPath()) {
            FolderWatcher::Instance().RegisterFile(m_file.GetPath(), &m_file);
            m_watched = true;
        }
    };
    hooks.ended = [this] {
        if (m_watched) FolderWatcher::Instance().UnregisterFile(&m_file);
        m_watched = false;
    };
    hooks.check = [this] { CheckForUpdate(); };
    hooks.connect = [this] { Connect(); };
    hooks.disconnect = [this] { Disconnect(); };
    // Drop the queue and cancel first: a stop must not wait for a whole indexing pass.
    hooks.stop = [this] {
        m_actions.CancelAction(eCancelReason_Exit);
        m_file.StopDriverThread(true, true);
    };
    if (!m_checker.IsRunning()) {
        if (!m_fullReload.exchange(false)) f.m_reader.GetHandle().CheckChange(f.m_settings.allowForcedReload);
        m_checker.Start(std::move(hooks), f.m_settings.updateInterval, checking);
    }
    if (!m_actions.IsRunning()) {
        // Each action sizes the pool for its work.
        const int threads = static_cast<int>(Orvik::ThreadPool::getCpuCount());
        m_actions.Start([this](std::int32_t code, Orvik::ThreadPool& pool) { Dispatch(code, pool); }, threads,
                        u"Line position worker - " + Orvik::fromUtf8(f.GetPath()));
    }
}

void LineFileBackground::Stop() {
    m_checker.Stop();
    m_actions.Stop();
}

void LineFileBackground::Notify(std::int32_t fileState) { m_file.Notify(FileNotifyOf(fileState), fileState); }

void LineFileBackground::SendLineInfo(eCallbackEvent kind, std::uint16_t percent, bool complete,
                                      bool canceled) {
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = kind;
    event.action = eAsyncActionType_LineInfo;
    event.percent = percent;
    event.complete = complete;
    event.canceled = canceled;
    m_file.SendEvent(std::move(event));
}

void LineFileBackground::Dispatch(std::int32_t code, Orvik::ThreadPool& pool) {
    VirtualLineFile& f = m_file;
    switch (code) {
        case eAsyncAction_none:
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(u"eAsyncAction_none (%s) Filter = %04x",
                                                                  Orvik::fromUtf8(f.GetPath()),
                                                                  f.GetFilteredOutputHandle());
            break;
        case eAsyncAction_init:
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(u"eAsyncAction_init (%s) Filter = %04x",
                                                                  Orvik::fromUtf8(f.GetPath()),
                                                                  f.GetFilteredOutputHandle());
            Initialise();
            break;
        case eAsyncAction_lines:
            if (!f.m_backgroundPassOff.load() && !f.m_allAnalysed) {
                pool.setSize(WorkTuningTable::Instance().Get(eWorkCategory_LinePositions).threads);
                BuildLineInfo(pool);
            }
            break;
        case eAsyncAction_append:
            f.AppendBlocks();
            break;
        case eAsyncAction_find:
            f.RunFind(pool);
            break;
        case eAsyncAction_search:
            pool.setSize(WorkTuningTable::Instance().Get(eWorkCategory_DeltaTimeSearch).threads);
            f.SearchDeltaTimes(pool);
            break;
        case eAsyncAction_filter:
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(u"eAsyncAction_filter (%s) Filter = %04x",
                                                                  Orvik::fromUtf8(f.GetPath()),
                                                                  f.GetFilteredOutputHandle());
            f.RunFilter(pool);
            break;
        case eAsyncAction_collect:
            f.CollectDeltaTimes(pool);
            break;
        case eAsyncAction_clear:
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(u"eAsyncAction_clear (%s)",
                                                                  Orvik::fromUtf8(f.GetPath()));
            ClearView();
            break;
        case eAsyncAction_reset:
            ResetView();
            Initialise();
            break;
        default:
            break;
    }
}

void LineFileBackground::Initialise() {
    VirtualLineFile& f = m_file;
    f.ResetBlockInfo();
    // A reader that gave the mirror up gets it back on a fresh start (the reader's live flag;
    // the settings keep the value of construction).
    f.m_mirrorFlag = f.m_settings.mirrorChoice;
    // The table was just rebuilt from the moved section: a check must not rebuild it again.
    f.m_reader.GetHandle().ClearSectionMoved();
    m_actions.QueueAction(f.GetFilteredOutputHandle() >= 0 ? eAsyncAction_filter : eAsyncAction_lines);
}

void LineFileBackground::BuildLineInfo(Orvik::ThreadPool& pool) {
    VirtualLineFile& f = m_file;
    // The table's size first: a file that grows in between then never looks shorter than it.
    std::int64_t tableSize = 0;
    {
        TracedLock hold(f.m_blockLock);
        tableSize = f.m_sectionSize;
    }
    const std::int64_t size = f.m_reader.GetSize();
    const std::int64_t bs = f.m_settings.blockSize;
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Line Infos for file size %lld", size);
    const std::int64_t blocks = (size + bs - 1) / bs;
    if (blocks > VirtualLineFile::kMaxBlocks) {
        // The table refused the file (GetOpenError): nothing to count, and nothing complete.
        SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, false, false);
        return;
    }
    const auto n = static_cast<std::int32_t>(blocks);
    if (size < tableSize) {
        // Shorter than the table it would complete: changed before the pass began.
        ReportChangedUnderPass(StateAfterShortRead(f.GetPath()));
        return;
    }
    if (n <= 0) {
        {
            VirtualLineFile::BlockLockScope hold(f);
            f.m_allAnalysed = true;
            f.m_finishedSent = true;
        }
        SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, true, false);
        return;
    }
    const auto un = static_cast<std::size_t>(n);
    std::vector<BlockEntry> working;
    std::vector<LinePosJob> jobs(un);
    ReaderPool readers(std::max<std::size_t>(pool.maxSize(), 1), f.GetPath(),
                       f.m_reader.GetHandle().GetSectionStart(), bs);
    TimestampFormat<char> format8;
    TimestampFormat<char16_t> format16;
    {
        VirtualLineFile::BlockLockScope hold(f);
        format8 = f.m_format8;
        format16 = f.m_format16;
        const std::size_t m = std::min(f.m_live.size(), un);
        working.assign(f.m_live.begin(), f.m_live.begin() + static_cast<std::ptrdiff_t>(m));
        working.resize(un);
        std::vector<Orvik::WorkPackage*> packages;
        packages.reserve(un);
        for (std::size_t i = 0; i < un; ++i) {
            jobs[i].pool = &readers;
            jobs[i].entry = &working[i];
            jobs[i].index = static_cast<std::int32_t>(i);
            jobs[i].blockSize = bs;
            jobs[i].expected = std::min<std::int64_t>(bs, size - static_cast<std::int64_t>(i) * bs);
            jobs[i].wide = f.m_wide;
            jobs[i].bomLength = f.m_bomLength;
            jobs[i].format8 = &format8;
            jobs[i].format16 = &format16;
            jobs[i].cancel = &m_actions.CancelFlag();
            packages.push_back(new LinePosWorkPackage(&jobs[i]));
        }
        pool.addPackages(packages);
    }

    std::int32_t d = 0, f0 = 0, j = 0;
    const std::int64_t start = UpdateChecker::Now();
    std::int64_t lastP = start - 2500, lastV = start - 4000;
    std::int64_t permilleP = 0, permilleV = 0;
    bool canceled = false;
    bool readShort = false;
    std::int64_t lastIdentityCheck = start;
    while (d < n) {
        const std::int64_t now = UpdateChecker::Now();
        // The readers hold the file open: a deletion or replacement shows only at the path.
        if (now - lastIdentityCheck >= 50) {
            lastIdentityCheck = now;
            readers.CheckReplaced();
        }
        const std::int64_t doneP = static_cast<std::int64_t>(d) * 1000 / n;
        if ((now >= lastP + 1000 && doneP - permilleP > 50) || now > lastP + 5000) {
            permilleP = doneP;
            lastP = now;
            SendLineInfo(eCallbackEvent_AsyncActionProgress,
                         static_cast<std::uint16_t>(static_cast<std::int64_t>(d) * 100 / n), false, false);
        }
        j = d;
        while (j < n && jobs[static_cast<std::size_t>(j)].done.load() == 1) ++j;
        {
            VirtualLineFile::BlockLockScope hold(f);
            if (f.m_background.size() < static_cast<std::size_t>(j))
                f.m_background.resize(static_cast<std::size_t>(j));
            std::copy(working.begin() + d, working.begin() + j, f.m_background.begin() + d);
        }
        if (j < n && jobs[static_cast<std::size_t>(j)].done.load() == 3) {
            // The blocks from here on stay estimates; the ones before are exact.
            pool.waitForFinished();
            d = j;
            readShort = true;
            break;
        }
        if (f.m_callback != nullptr) {
            const std::int64_t doneV = static_cast<std::int64_t>(j) * 1000 / n;
            if (((now >= lastV + 1000 && doneV - permilleV > 50) || now > lastV + 8000) &&
                !m_actions.IsCanceled() && j > f0) {
                permilleV = doneV;
                lastV = now;
                f.AddValidBlocks(f0, j - f0, true);
                f0 = j;
            }
        }
        if (m_actions.IsCanceled()) {
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(
                    u"Line thread broken in line position thread (last finished = %d of %d)!", f0, n);
            pool.waitForFinished();
            // Blocks done in order so far stay valid; later ones may be half counted.
            j = d;
            while (j < n && jobs[static_cast<std::size_t>(j)].done.load() == 1) ++j;
            {
                VirtualLineFile::BlockLockScope hold(f);
                if (f.m_background.size() < static_cast<std::size_t>(j))
                    f.m_background.resize(static_cast<std::size_t>(j));
                std::copy(working.begin() + d, working.begin() + j, f.m_background.begin() + d);
            }
            if (j > f0) f.AddValidBlocks(f0, j - f0, true);
            SendLineInfo(eCallbackEvent_AsyncActionFinished,
                         static_cast<std::uint16_t>(static_cast<std::int64_t>(j) * 100 / n), false, false);
            d = j;
            canceled = true;
            break;
        }
        d = j;
        if (d < n) {
            std::unique_lock<std::mutex> guard(readers.lock);
            const std::uint64_t seen = readers.finishedCount;
            readers.finished.wait_for(guard, std::chrono::milliseconds(100), [&] {
                return readers.finishedCount != seen || m_actions.IsCanceled();
            });
        }
    }
    if (!canceled) pool.waitForFinished();  // every package has let go of its job
    // Counted to the end, but perhaps of a file the path no longer names.
    if (!canceled && !readShort && readers.CheckReplaced()) readShort = true;

    working[0].first = 0;
    for (std::size_t i = 1; i < un; ++i) working[i].first = working[i - 1].first + working[i - 1].lineEnds;

    VirtualLineFile::BlockLockScope hold(f);
    f.m_staleFrom = 0;
    if (f.m_changeRequests.load() != 0) {
        if (tracing())
            Orvik::DebugMessenger::getInstance().writeMessage(u"Line info discarded (file is changed)");
    } else {
        const auto ud = static_cast<std::size_t>(d);
        if (f.m_background.size() < ud) f.m_background.resize(ud);
        std::copy(working.begin(), working.begin() + d, f.m_background.begin());
        const bool complete = d == n && !canceled && !readShort;
        f.AddValidBlocks(0, n, false);
        f.m_allAnalysed = complete;
        if (complete) f.m_finishedSent = true;
        if (!readShort) SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, complete, canceled);
    }
    if (readShort) ReportChangedUnderPass(StateAfterShortRead(f.GetPath()));
    std::int32_t k = 0, without = 0;
    for (std::size_t i = 0; i < f.m_background.size(); ++i) {
        const BlockEntry& e = f.m_background[i];
        if (i > 0 && e.firstTime != -1 && f.m_background[i - 1].firstTime != -1 &&
            e.firstTime < f.m_background[i - 1].firstTime)
            f.m_timesAscending = false;
        if (e.IsFull() && e.lineEnds == 0) without = std::max(without, ++k);
    }
    if (without != 0 && Orvik::DebugMessenger::getInstance().getLevel() > 1)
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"Block size is not sufficient %d blocks have no line info -- recommended size is %d.", without,
            static_cast<std::int64_t>(without) * bs * 2);
}

void LineFileBackground::ReportChangedUnderPass(std::int32_t state) {
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Line info incomplete: %s changed under the pass",
                                                          Orvik::fromUtf8(m_file.GetPath()));
    VirtualLineFile& f = m_file;
    f.m_fileState = state;
    {
        // As a check would: the view's acknowledgment rebuilds the table.
        TracedLock hold(f.m_changeStateLock);
        f.m_changeLevel = std::max(f.m_changeLevel, state);
    }
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = eCallbackEvent_AsyncActionFinished;
    event.action = eAsyncActionType_LineInfo;
    event.value = state;
    f.SendEvent(std::move(event));
    Notify(state);
}

void LineFileBackground::CheckForUpdate() {
    VirtualLineFile& f = m_file;
    std::int32_t state = m_fullReload.exchange(false)
                             ? eFileState_Recreated
                             : f.m_reader.GetHandle().CheckChange(f.m_settings.allowForcedReload);
    if (f.m_changeRequests.exchange(0) != 0) state = eFileState_Recreated;
    if (state == eFileState_Continued) {
        m_lastChange = UpdateChecker::Now();
        {
            VirtualLineFile::BlockLockScope hold(f);
            f.m_sectionSize = f.m_reader.GetSize();
        }
        m_actions.QueueAction(eAsyncAction_append);
        if (f.GetFilteredOutputHandle() < 0)
            Notify(f.m_changeRequests.load() != 0 ? eFileState_Recreated : eFileState_Continued);
    } else if (state == eFileState_Deleted || state == eFileState_Recreated) {
        m_lastChange = UpdateChecker::Now();
        if (!(state == m_lastState && state == eFileState_Deleted)) {
            f.m_fileState = state;
            {
                TracedLock hold(f.m_changeStateLock);
                f.m_changeLevel = std::max(f.m_changeLevel, state);
            }
            f.m_allAnalysed = false;
            // Positions of the new content start at 0 again, also those of the triggers.
            f.m_triggers->Restart();
            f.DropReadWindows(true);
            m_actions.CancelAction(eCancelReason_Stop);
            f.ResetBlockInfo();
            m_actions.QueueAction(f.GetFilteredOutputHandle() >= 0 ? eAsyncAction_filter
                                                                   : eAsyncAction_lines);
            Notify(state);
        }
    }
    if (state == eFileState_Unchanged || state == eFileState_Recreated) {
        // The handle's snapshot may be newer than the table (a file written while it was
        // rebuilt): what the table does not cover yet is appended data all the same.
        std::int64_t covered = -1;
        {
            VirtualLineFile::BlockLockScope hold(f);
            covered = f.m_sectionSize;
        }
        if (covered >= 0 && f.m_reader.GetSize() > covered) {
            m_actions.QueueAction(eAsyncAction_append);
            Notify(eFileState_Continued);
        }
    }
    m_lastState = state;
}

void LineFileBackground::Connect() {
    VirtualLineFile& f = m_file;
    {
        TracedLock hold(f.m_callbackLock);
        f.m_callback = f.m_pendingCallback;
        f.m_pendingCallback = nullptr;
        f.m_connected = f.m_callback != nullptr;
    }
    std::int32_t count = 0;
    bool complete = false;
    {
        VirtualLineFile::BlockLockScope hold(f);
        count = static_cast<std::int32_t>(f.m_background.size());
        if (count > 0) f.AddValidBlocks(0, count, false);
        complete = f.m_allAnalysed;
        f.m_allAnalysed = complete;
        if (complete) f.m_finishedSent = true;
    }
    if (complete) SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, true, false);
}

void LineFileBackground::Disconnect() {
    m_actions.WaitUntilIdle();
    m_actions.RaiseCancel();
    TracedLock hold(m_file.m_callbackLock);
    m_file.m_callback = nullptr;
    m_file.m_connected = false;
}

void LineFileBackground::ClearView() {
    VirtualLineFile& f = m_file;
    {
        VirtualLineFile::BlockLockScope hold(f);
        const std::int64_t size = f.m_reader.GetSize();
        f.m_sectionSize = -1;
        f.m_currentBlock = -1;
        f.m_reader.GetHandle().SetSectionStart(f.m_reader.GetHandle().GetSectionStart() + size);
        f.m_allAnalysed = false;
        f.m_triggers->Restart();
        f.DropReadWindows(true);
    }
    f.ResetBlockInfo();
    Notify(eFileState_Recreated);
}

void LineFileBackground::ResetView() {
    VirtualLineFile& f = m_file;
    VirtualLineFile::BlockLockScope hold(f);
    f.m_sectionSize = -1;
    f.m_currentBlock = -1;
    f.m_allAnalysed = false;
    f.m_reader.GetHandle().SetSectionStart(0);
}

bool LineFileBackground::LoadLineInfoCache() {
    VirtualLineFile& f = m_file;
    f.m_blockLock.AssertHeld();
    if (!f.m_useLineInfoCache || f.m_reader.GetHandle().GetSectionStart() != 0) return false;
    const std::string name = LineInfoCache::GetCacheFileName(f.GetPath());
    auto content = LineInfoCache::Load(name, f.GetPath(), f.m_settings.blockSize);
    if (!content) {
        f.m_allAnalysed = false;
        return false;
    }
    const std::int64_t bs = f.m_settings.blockSize;
    if (static_cast<std::int64_t>(content->blocks.size()) != (f.m_sectionSize + bs - 1) / bs) return false;
    f.m_live.assign(1, content->blocks[0]);
    f.analyzeBlock(f.m_analysis, 0, f.m_live, f.m_sectionSize, true, false);
    if (f.m_timePattern != content->pattern) {
        if (tracing())
            Orvik::DebugMessenger::getInstance().writeMessage(u"Resetting block info (change detected!!!!)");
        f.m_live.clear();
        f.m_allAnalysed = false;
        return false;
    }
    // Block 0 as it is now must still agree with the stored one.
    const BlockEntry& now = f.m_live[0];
    const BlockEntry& stored = content->blocks[0];
    if (now.lineEnds != stored.lineEnds || now.flags != stored.flags) {
        f.m_live.clear();
        f.m_allAnalysed = false;
        return false;
    }
    f.m_live.insert(f.m_live.end(), content->blocks.begin() + 1, content->blocks.end());
    f.m_timesAscending = content->ascending;
    f.m_traceDensitySamples = std::move(content->samples);
    f.m_containsNul = f.m_containsNul || content->containsNul;
    f.m_lastContiguous = static_cast<std::int32_t>(f.m_live.size()) - 1;
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Load cached line info succeeded");
    return true;
}

void LineFileBackground::SaveLineInfoCache() {
    VirtualLineFile& f = m_file;
    const std::string name = LineInfoCache::GetCacheFileName(f.GetPath());
    if (name.empty()) return;
    VirtualLineFile::BlockLockScope hold(f);
    const bool quiet = m_lastChange.load() == 0 || UpdateChecker::Now() - m_lastChange.load() >= 1000;
    // A cleared view shows a section that the next open does not: its table fits no file.
    const bool exact = !f.m_live.empty() && std::none_of(f.m_live.begin(), f.m_live.end(),
                                                         [](const BlockEntry& e) { return e.IsEstimate(); });
    if (!f.m_allAnalysed || !exact || !quiet || f.m_reader.GetHandle().GetSectionStart() != 0) {
        LineInfoCache::Remove(name);
        return;
    }
    LineInfoCache::Content content;
    content.ascending = f.m_timesAscending;
    content.blockSize = f.m_settings.blockSize;
    content.pattern = f.m_timePattern;
    content.blocks = f.m_live;
    content.samples = f.m_traceDensitySamples;
    if (!LineInfoCache::Save(name, f.GetPath(), content)) LineInfoCache::Remove(name);
}

}  // namespace vuna
