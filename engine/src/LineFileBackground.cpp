#include "engine/internal/LineFileBackground.h"
#include "engine/internal/TriggerState.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/BlockLineCounter.h"
#include "engine/LineThreads.h"
#include "engine/internal/FolderWatcher.h"
#include "engine/SharedFileHandle.h"
#include "engine/internal/ChangeState.h"
#include "engine/internal/LineFileHost.h"
#include "engine/internal/LineIndex.h"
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
// thread, so concurrent reads never share a file position or a buffer. A thread takes a buffer
// by its busy flag, its own one first, so that the blocks of a pass take no common lock.
struct ReaderPool {
    // The main loop hears of finished blocks in batches of this many (and of the last one).
    static constexpr std::uint64_t kNotifyEvery = 16;

    std::vector<std::unique_ptr<SectionFile>> readers;
    std::vector<ReadBuffer*> all;
    std::unique_ptr<std::atomic<bool>[]> busy;  // one per buffer of all
    std::atomic<int> waiting{0};                // threads waiting for a buffer under lock
    std::mutex lock;
    std::condition_variable finished;
    std::condition_variable bufferFree;  // a reader gave its buffer back
    // errno of the first reader that could not be opened; set before the jobs start.
    int openError = 0;
    std::atomic<std::uint64_t> finishedCount{0};
    std::uint64_t jobs = 0;  // of the pass; set before the jobs start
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
                if (openError == 0) openError = fd < 0 ? readers.back()->GetHandle().GetOpenError() : errno;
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
        }
        busy = std::make_unique<std::atomic<bool>[]>(all.size());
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
    // A free buffer, the worker's own one if it is free; waits while every one is busy (fewer
    // readers than threads, short of descriptors). Index into all, or -1 without readers.
    std::ptrdiff_t Take(std::int32_t worker) {
        const std::size_t n = all.size();
        if (n == 0) return -1;
        const std::size_t own = worker > 0 ? static_cast<std::size_t>(worker) % n : 0;
        auto tryAll = [&]() -> std::ptrdiff_t {
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (own + k) % n;
                if (!busy[i].exchange(true)) return static_cast<std::ptrdiff_t>(i);
            }
            return -1;
        };
        for (;;) {
            if (const std::ptrdiff_t i = tryAll(); i >= 0) return i;
            std::unique_lock<std::mutex> guard(lock);
            ++waiting;
            // Tried again once the waiting count shows this thread: a buffer given back before
            // is found now, one given back later wakes the wait.
            const std::ptrdiff_t i = tryAll();
            if (i < 0) bufferFree.wait_for(guard, std::chrono::milliseconds(50));
            --waiting;
            if (i >= 0) return i;
        }
    }
    void Give(std::ptrdiff_t i) {
        busy[static_cast<std::size_t>(i)].store(false);
        if (waiting.load() > 0) {
            std::lock_guard<std::mutex> guard(lock);
            bufferFree.notify_one();
        }
    }
    // result: the job's done code. The main loop is woken for every batch, for the last block and
    // for any block that did not count (a cancel, a short or failed read).
    void Done(std::uint8_t result) {
        const std::uint64_t count = finishedCount.fetch_add(1) + 1;
        if (result == 1 && count % kNotifyEvery != 0 && count < jobs) return;
        std::lock_guard<std::mutex> guard(lock);
        finished.notify_all();
    }
};

struct LinePosJob {
    ReaderPool* pool = nullptr;
    // 1: entry exact, 2: skipped on cancel, 3: read short, 4: the file could not be opened or read
    std::atomic<std::uint8_t> done{0};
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
    const ActionThread* foreground = nullptr;  // the file's other actions
};

// The threads of the line pass run only its packages. One that finds another action running (a
// count or filter the user asked for) takes the lowest scheduling priority for good (it cannot
// be raised again without privileges), so that the action keeps the processors it needs and the
// pass takes what is left; a pass that never ran beside an action keeps its priority.
void YieldToForegroundWork() {
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

class LinePosWorkPackage : public Orvik::WorkPackage {
public:
    explicit LinePosWorkPackage(LinePosJob* job) : WorkPackage(true), m_job(job) {}
    void run(std::int32_t worker) override {
        LinePosJob& job = *m_job;
        if (job.foreground != nullptr && job.foreground->RunningAction() != eAsyncAction_none)
            YieldToForegroundWork();
        BlockEntry& entry = *job.entry;
        std::uint8_t result = 1;
        if (job.cancel->load() != 0) {
            result = 2;
        } else if (job.pool->replaced.load()) {
            result = 3;
        } else if (!(entry.IsFull() && !entry.IsEstimate())) {
            ReaderPool& pool = *job.pool;
            const std::ptrdiff_t taken = pool.Take(worker);
            if (taken >= 0) {
                ReadBuffer* buffer = pool.all[static_cast<std::size_t>(taken)];
                const std::int64_t position = job.index * job.blockSize;
                FillReadBuffer(buffer, position, true);
                // Fewer bytes than planned: the file shrank or went away, or the read failed
                // while the bytes are there. Counting them would make a wrong block exact.
                if (buffer->dataLength < job.expected) {
                    SharedFileHandle& handle = buffer->owner->GetHandle();
                    const bool bytesThere =
                        handle.GetFileSize() - handle.GetSectionStart() >= position + job.expected;
                    result = bytesThere ? 4 : 3;
                } else {
                    Count(*buffer, entry);
                }
                pool.Give(taken);
            } else {
                // No reader: the file could not be opened for the pass.
                result = 4;
            }
        }
        job.done.store(result);
        job.pool->Done(result);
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

// Holds the file's block lock for one scope; the notices raised under it reach the view once the
// lock is let go.
class VUNA_SCOPED_CAPABILITY BlockScope {
public:
    BlockScope(LineIndex& index, LineFileHost& host) VUNA_ACQUIRE(index.Lock())
        : m_index(index), m_host(host) {
        m_index.Lock().Lock();
    }
    ~BlockScope() VUNA_RELEASE() {
        m_index.Lock().Unlock();
        m_host.DeliverNotices();
    }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    LineIndex& m_index;
    LineFileHost& m_host;
};

}  // namespace

LineFileBackground::LineFileBackground(VirtualLineFile& file, LineFileHost& host)
    : m_file(file), m_host(host), m_index(host.Index()) {}

LineFileBackground::~LineFileBackground() { Stop(); }

void LineFileBackground::Start() {
    const bool checking = m_host.ChecksChanges();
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
        m_linePass.CancelAction(eCancelReason_Exit);
        m_file.StopDriverThread(true, true);
    };
    const OpenSettings& settings = m_file.GetSettings();
    if (!m_checker.IsRunning()) {
        if (!m_fullReload.exchange(false)) m_host.Handle().CheckChange(settings.allowForcedReload);
        m_checker.Start(std::move(hooks), settings.updateInterval, checking);
    }
    if (!m_actions.IsRunning()) {
        // Each action sizes the pool for its work.
        const int threads = static_cast<int>(Orvik::ThreadPool::getCpuCount());
        // The line pass that an action queues after itself goes to the pass's own thread.
        m_actions.Start(
            [this](std::int32_t code, Orvik::ThreadPool& pool) {
                if (code == eAsyncAction_lines)
                    m_linePass.QueueAction(eAsyncAction_lines);
                else
                    Dispatch(code, pool);
            },
            threads, u"Action worker - " + Orvik::fromUtf8(m_file.GetPath()));
    }
    if (!m_linePass.IsRunning()) {
        const auto threads = static_cast<int>(std::min<std::uint64_t>(
            GetLineThreads(), std::max<std::uint64_t>(Orvik::ThreadPool::getCpuCount(), 1)));
        m_linePass.Start(
            [this](std::int32_t code, Orvik::ThreadPool& pool) {
                if (code == eAsyncAction_lines) Dispatch(code, pool);
            },
            threads, u"Line position worker - " + Orvik::fromUtf8(m_file.GetPath()));
    }
}

void LineFileBackground::Stop() {
    m_checker.Stop();
    // The pass first: an action thread that pauses it must not wait for a stopped thread.
    m_linePass.Stop();
    m_actions.Stop();
}

void LineFileBackground::Queue(eAsyncAction code, bool wait, bool clearQueue) {
    if (code == eAsyncAction_lines) {
        m_linePass.QueueAction(code, wait, clearQueue);
        return;
    }
    m_actions.QueueAction(code, wait, clearQueue);
    // What the action queued after itself (the line pass after a find) is waited for too.
    if (wait) m_linePass.WaitUntilDone();
}

void LineFileBackground::Cancel(eCancelReason reason) {
    m_actions.CancelAction(reason);
    m_linePass.CancelAction(reason);
}

std::int32_t LineFileBackground::RunningAction() const {
    const std::int32_t running = m_actions.RunningAction();
    return running != eAsyncAction_none ? running : m_linePass.RunningAction();
}

bool LineFileBackground::PauseLinePass() { return m_linePass.WaitUntilIdleWithoutLinePass(); }

void LineFileBackground::ResumeLinePass(bool paused) {
    if (paused) m_linePass.QueueAction(eAsyncAction_lines);
}

void LineFileBackground::Notify(std::int32_t fileState) { m_host.Notify(FileNotifyOf(fileState), fileState); }

void LineFileBackground::SendLineInfo(eCallbackEvent kind, std::uint16_t percent, bool complete,
                                      bool canceled) {
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = kind;
    event.action = eAsyncActionType_LineInfo;
    event.percent = percent;
    event.complete = complete;
    event.canceled = canceled;
    m_host.SendEvent(std::move(event));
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
            // The table is built anew; the init queues the pass again.
            PauseLinePass();
            Initialise();
            break;
        case eAsyncAction_lines:
            if (!m_host.BackgroundPassOff() && !m_index.IsAllAnalysed()) {
                pool.setSize(WorkTuningTable::Instance().Get(eWorkCategory_LinePositions).threads);
                BuildLineInfo(pool);
            }
            break;
        case eAsyncAction_append: {
            // The pass would copy its blocks over the ones the append analysed anew.
            const bool paused = PauseLinePass();
            f.AppendBlocks();
            ResumeLinePass(paused);
            break;
        }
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
            {
                const bool paused = PauseLinePass();
                ClearView();
                ResumeLinePass(paused);
                break;
            }
        case eAsyncAction_reset:
            PauseLinePass();
            ResetView();
            Initialise();
            break;
        default:
            break;
    }
}

void LineFileBackground::Initialise() {
    m_file.ResetBlockInfo();
    // A reader that gave the mirror up gets it back on a fresh start (the reader's live flag;
    // the settings keep the value of construction).
    m_host.RestoreMirrorChoice();
    // The table was just rebuilt from the moved section: a check must not rebuild it again.
    m_host.Handle().ClearSectionMoved();
    Queue(m_file.GetFilteredOutputHandle() >= 0 ? eAsyncAction_filter : eAsyncAction_lines);
}

void LineFileBackground::BuildLineInfo(Orvik::ThreadPool& pool) {
    VirtualLineFile& f = m_file;
    // The table's size first: a file that grows in between then never looks shorter than it.
    const std::int64_t tableSize = m_index.SectionSize();
    const std::int64_t size = m_host.ReadSectionSize();
    const std::int64_t bs = f.GetSettings().blockSize;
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
            BlockScope hold(m_index, m_host);
            m_index.EndPass(true);
        }
        SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, true, false);
        return;
    }
    const auto un = static_cast<std::size_t>(n);
    std::vector<BlockEntry> working;
    std::vector<LinePosJob> jobs(un);
    ReaderPool readers(std::max<std::size_t>(pool.maxSize(), 1), f.GetPath(),
                       m_host.Handle().GetSectionStart(), bs);
    readers.jobs = static_cast<std::uint64_t>(n);
    TimestampFormat<char> format8;
    TimestampFormat<char16_t> format16;
    {
        BlockScope hold(m_index, m_host);
        m_host.CopyTimeFormats(format8, format16);
        const LineIndex::Table& live = m_index.Live();
        const std::size_t m = std::min(live.size(), un);
        working.assign(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(m));
        working.resize(un);
        std::vector<Orvik::WorkPackage*> packages;
        packages.reserve(un);
        for (std::size_t i = 0; i < un; ++i) {
            jobs[i].pool = &readers;
            jobs[i].entry = &working[i];
            jobs[i].index = static_cast<std::int32_t>(i);
            jobs[i].blockSize = bs;
            jobs[i].expected = std::min<std::int64_t>(bs, size - static_cast<std::int64_t>(i) * bs);
            jobs[i].wide = f.IsWide();
            jobs[i].bomLength = f.GetBomLength();
            jobs[i].format8 = &format8;
            jobs[i].format16 = &format16;
            jobs[i].cancel = &m_linePass.CancelFlag();
            jobs[i].foreground = &m_actions;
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
    bool readFailed = false;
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
        // Taken before the scan: a block that ends after it wakes the wait below.
        const std::uint64_t seen = readers.finishedCount.load();
        j = d;
        while (j < n && jobs[static_cast<std::size_t>(j)].done.load() == 1) ++j;
        {
            BlockScope hold(m_index, m_host);
            m_index.PublishCounted(d, working.data() + d, working.data() + j);
        }
        if (const std::uint8_t ended = j < n ? jobs[static_cast<std::size_t>(j)].done.load() : 0;
            ended == 3 || ended == 4) {
            // The blocks from here on stay estimates; the ones before are exact.
            pool.waitForFinished();
            d = j;
            readShort = ended == 3;
            readFailed = ended == 4;
            break;
        }
        if (m_host.HasView()) {
            const std::int64_t doneV = static_cast<std::int64_t>(j) * 1000 / n;
            if (((now >= lastV + 1000 && doneV - permilleV > 50) || now > lastV + 8000) &&
                !m_linePass.IsCanceled() && j > f0) {
                permilleV = doneV;
                lastV = now;
                f.AddValidBlocks(f0, j - f0, true);
                f0 = j;
            }
        }
        if (m_linePass.IsCanceled()) {
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(
                    u"Line thread broken in line position thread (last finished = %d of %d)!", f0, n);
            pool.waitForFinished();
            // Blocks done in order so far stay valid; later ones may be half counted.
            j = d;
            while (j < n && jobs[static_cast<std::size_t>(j)].done.load() == 1) ++j;
            {
                BlockScope hold(m_index, m_host);
                m_index.PublishCounted(d, working.data() + d, working.data() + j);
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
            readers.finished.wait_for(guard, std::chrono::milliseconds(100), [&] {
                return readers.finishedCount.load() != seen || m_linePass.IsCanceled();
            });
        }
    }
    if (!canceled) pool.waitForFinished();  // every package has let go of its job
    // Counted to the end, but perhaps of a file the path no longer names.
    if (!canceled && !readShort && readers.CheckReplaced()) readShort = true;

    working[0].first = 0;
    for (std::size_t i = 1; i < un; ++i) working[i].first = working[i - 1].first + working[i - 1].lineEnds;

    BlockScope hold(m_index, m_host);
    m_index.SetStaleFrom(0);
    if (m_host.Changes().Requests() != 0) {
        if (tracing())
            Orvik::DebugMessenger::getInstance().writeMessage(u"Line info discarded (file is changed)");
    } else {
        m_index.PublishCounted(0, working.data(), working.data() + d);
        const bool complete = d == n && !canceled && !readShort && !readFailed;
        f.AddValidBlocks(0, n, false);
        m_index.EndPass(complete);
        if (!readShort && !readFailed)
            SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, complete, canceled);
    }
    if (readFailed) {
        // Not a change of the file: the pass could not read it (short of descriptors, say).
        CallbackEvent event;
        event.sequence = CallbackEvent::NextSequence();
        event.kind = eCallbackEvent_AsyncActionFinished;
        event.action = eAsyncActionType_LineInfo;
        event.canceled = true;
        event.error = readers.openError != 0 ? readers.openError : EIO;
        event.text = u"Line information incomplete: cannot read the file: " +
                     Orvik::fromUtf8(std::strerror(event.error));
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError, u"%s: %s",
                                                          Orvik::fromUtf8(f.GetPath()), event.text);
        m_host.SendEvent(std::move(event));
    } else if (readShort) {
        ReportChangedUnderPass(StateAfterShortRead(f.GetPath()));
    }
    const std::int32_t without = m_index.CheckBackground();
    if (without != 0 && Orvik::DebugMessenger::getInstance().getLevel() > 1)
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"Block size is not sufficient %d blocks have no line info -- recommended size is %d.", without,
            static_cast<std::int64_t>(without) * bs * 2);
}

void LineFileBackground::ReportChangedUnderPass(std::int32_t state) {
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Line info incomplete: %s changed under the pass",
                                                          Orvik::fromUtf8(m_file.GetPath()));
    // As a check would: the view's acknowledgment rebuilds the table.
    m_host.Changes().Raise(state);
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = eCallbackEvent_AsyncActionFinished;
    event.action = eAsyncActionType_LineInfo;
    event.value = state;
    m_host.SendEvent(std::move(event));
    Notify(state);
}

void LineFileBackground::CheckForUpdate() {
    VirtualLineFile& f = m_file;
    ChangeState& changes = m_host.Changes();
    std::int32_t state = m_fullReload.exchange(false)
                             ? eFileState_Recreated
                             : m_host.Handle().CheckChange(f.GetSettings().allowForcedReload);
    if (changes.TakeRequests() != 0) state = eFileState_Recreated;
    if (state == eFileState_Continued) {
        m_lastChange = UpdateChecker::Now();
        {
            BlockScope hold(m_index, m_host);
            m_index.SetSectionSize(m_host.ReadSectionSize());
        }
        m_actions.QueueAction(eAsyncAction_append);
        if (f.GetFilteredOutputHandle() < 0)
            Notify(changes.Requests() != 0 ? eFileState_Recreated : eFileState_Continued);
    } else if (state == eFileState_Deleted || state == eFileState_Recreated) {
        m_lastChange = UpdateChecker::Now();
        if (!(state == m_lastState && state == eFileState_Deleted)) {
            changes.Raise(state);
            m_index.MarkIncomplete();
            // Positions of the new content start at 0 again, also those of the triggers.
            m_host.RestartTriggers();
            m_host.DropReadWindows(true);
            m_actions.CancelAction(eCancelReason_Stop);
            PauseLinePass();
            f.ResetBlockInfo();
            Queue(f.GetFilteredOutputHandle() >= 0 ? eAsyncAction_filter : eAsyncAction_lines);
            Notify(state);
        }
    }
    if (state == eFileState_Unchanged || state == eFileState_Recreated) {
        // The handle's snapshot may be newer than the table (a file written while it was
        // rebuilt): what the table does not cover yet is appended data all the same.
        const std::int64_t covered = m_index.SectionSize();
        if (covered >= 0 && m_host.ReadSectionSize() > covered) {
            m_actions.QueueAction(eAsyncAction_append);
            Notify(eFileState_Continued);
        }
    }
    m_lastState = state;
}

void LineFileBackground::Connect() {
    m_host.InstallPendingView();
    bool complete = false;
    {
        BlockScope hold(m_index, m_host);
        const auto count = static_cast<std::int32_t>(m_index.Background().size());
        if (count > 0) m_file.AddValidBlocks(0, count, false);
        complete = m_index.IsAllAnalysed();
        m_index.EndPass(complete);
    }
    if (complete) SendLineInfo(eCallbackEvent_AsyncActionFinished, 0, true, false);
}

void LineFileBackground::Disconnect() {
    m_actions.WaitUntilIdle();
    m_actions.RaiseCancel();
    m_linePass.WaitUntilIdle();
    m_linePass.RaiseCancel();
    m_host.DetachView();
}

void LineFileBackground::ClearView() {
    m_host.ClearSection();
    m_file.ResetBlockInfo();
    Notify(eFileState_Recreated);
}

void LineFileBackground::ResetView() { m_host.ResetSection(); }

}  // namespace vuna
