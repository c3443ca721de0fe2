// Filtering of a line file into a filtered-output file, the run table and its line mappings,
// and the runtime filter that follows the growing file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/AsyncAction.h"
#include "engine/internal/FilterPassDriver.h"
#include "engine/internal/FindTexts.h"
#include "engine/internal/LineFileBackground.h"
#include "engine/internal/RuntimeFilterThread.h"
#include "engine/TracedLock.h"
#include "engine/internal/UpdateChecker.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

bool tracing() {
    return Orvik::DebugMessenger::getInstance().getLevel() > 2;
}

std::u16string usedTime(double seconds) {
    const auto ms = static_cast<std::int64_t>(seconds * 1000.0);
    if (ms >= 1000)
        return Orvik::format(u"%d.%02d s", static_cast<int>(ms / 1000), static_cast<int>(ms % 1000 / 10));
    return Orvik::format(u"%d ms", static_cast<int>(ms));
}

CallbackEvent filterEvent(eCallbackEvent kind) {
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = kind;
    event.action = eAsyncActionType_Filter;
    return event;
}

// Maps line of the column from to the column to: exactly inside a run, else to the last line of
// the run before it; -1 before the first run.
std::int64_t mapLine(const std::vector<FilterRun>& runs, std::int64_t line, bool* exact,
                     std::uint32_t FilterRun::*from, std::uint32_t FilterRun::*to) {
    if (exact != nullptr)
        *exact = false;
    auto it = std::upper_bound(runs.begin(), runs.end(), line,
                               [&](std::int64_t value, const FilterRun& run) { return value < run.*from; });
    if (it == runs.begin())
        return -1;
    --it;
    const std::int64_t offset = line - (*it).*from;
    if (offset < it->count) {
        if (exact != nullptr)
            *exact = true;
        return (*it).*to + offset;
    }
    return std::int64_t{(*it).*to} + it->count - 1;
}

}  // namespace

void VirtualLineFile::DriverThreadDeleter::operator()(RuntimeFilterThread* thread) const {
    delete thread;
}

std::string VirtualLineFile::MakeTempFileName() {
    const std::u16string extension = FileSystem::getFileExtension(Orvik::fromUtf8(GetPath()));
    return Orvik::toUtf8(FileSystem::getTempFileName(extension, true));
}

void VirtualLineFile::IndexFilterTexts() {
    m_filterTexts16.clear();
    m_filterTexts8.clear();
    for (const FilterEntry& entry : m_filterEntries) {
        m_filterTexts16.push_back(&entry.expression.GetText());
        m_filterTexts8.push_back(&entry.expression.GetUtf8Text());
    }
}

void VirtualLineFile::StartFilter(const std::vector<FilterEntry>& filters, bool exclude,
                                  std::int64_t trackedPosition) {
    m_trackedPosition = trackedPosition;
    if (filters.empty())
        return;
    // The filter counts its lines itself: it does not wait for the line pass, which goes on after it.
    const bool linePassLeft = m_backgroundWork && m_backgroundWork->Actions().WaitUntilIdleWithoutLinePass();
    {
        // A change check may queue the filter again at any time: the action reads the list.
        TracedLock lock(m_filterLock);
        if (&filters != &m_filterEntries)
            m_filterEntries = filters;
        m_filterExclude = exclude;
        IndexFilterTexts();
    }
    QueueAction(eAsyncAction_filter, false, true);
    if (linePassLeft)
        QueueAction(eAsyncAction_lines);
}

bool VirtualLineFile::ResetFilteredOutput() {
    {
        std::lock_guard<std::mutex> hold(m_driverLock);
        if (m_filterOutputFd.load() < 0) {
            const std::string path = MakeTempFileName();
            // The name was reserved by an exclusive creation (mode 0600) in the private temporary
            // folder; never follow a link put there in between.
            const int fd =
                path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                if (!path.empty())
                    ::unlink(path.c_str());
                Orvik::DebugMessenger::getInstance().writeMessage(
                    Orvik::eLevelError, u"Cannot create the filtered output file \"%s\"",
                    Orvik::fromUtf8(path));
                TracedLock lock(m_filterLock);
                m_lastFilteredPosition = 0;
                m_filterRuns.clear();
                m_filteredLineCount = 0;
                return false;
            }
            TracedLock lock(m_filterLock);
            m_filterOutputPath = path;
            m_filterOutputFd = fd;
        }
    }
    // An open output: the old runtime filter goes, the file starts again empty.
    StopDriverThread(false, false);
    {
        std::lock_guard<std::mutex> hold(m_driverLock);
        const int fd = m_filterOutputFd.load();
        if (fd >= 0 && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0))
            Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError,
                                                              u"Cannot truncate the filtered output file");
    }
    {
        TracedLock lock(m_filterLock);
        m_lastFilteredPosition = 0;
        m_filterRuns.clear();
        m_filteredLineCount = 0;
    }
    NotifyUpdateTarget(true);
    return true;
}

void VirtualLineFile::RunFilter(Orvik::ThreadPool& pool) {
    PerformanceTimer timer(true);
    if (!ResetFilteredOutput()) {
        CallbackEvent finished = filterEvent(eCallbackEvent_AsyncActionFinished);
        finished.text =
            Orvik::format(u"Filter finished%s, used time = %s", u" (canceled)", usedTime(timer.stop()));
        finished.canceled = true;
        SendEvent(std::move(finished));
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_driverLock);
        m_passRunning = true;
    }
    // Also when the pass throws: a close waits for its end.
    struct PassGuard {
        VirtualLineFile& file;
        ~PassGuard() {
            std::lock_guard<std::mutex> hold(file.m_driverLock);
            file.m_passRunning = false;
            file.m_passEnded.notify_all();
        }
    } guard{*this};
    CallbackEvent started = filterEvent(eCallbackEvent_AsyncActionStarted);
    started.text = u"Start filtering...";
    SendEvent(std::move(started));

    pool.setSize(m_filterThreads.load());
    FilterPassInput input;
    input.path = GetPath();
    input.sectionStart = m_reader.GetHandle().GetSectionStart();
    input.size = m_reader.GetSize();
    // A package per block would put every 128 KiB through the pool and the ordered commit; small
    // blocks are chosen on purpose and keep their size.
    constexpr std::int64_t kPortion = 4 * 1024 * 1024;
    constexpr std::int64_t kSmallBlock = 65536;
    input.portion = m_settings.blockSize < kSmallBlock ? m_settings.blockSize
                                                       : std::max<std::int64_t>(m_settings.blockSize, kPortion);
    input.bomLength = m_bomLength;
    {
        TracedLock lock(m_filterLock);
        input.entries = m_filterEntries;
        input.exclude = m_filterExclude;
    }
    if (!m_wide && m_decoder.Table() != nullptr) {
        for (FilterEntry& entry : input.entries) {
            entry.expression =
                entry.expression.ForCodePage(m_decoder.Encode(entry.expression.GetText(), '?'), m_decoder.Table());
            entry.second = entry.second.ForCodePage(m_decoder.Encode(entry.second.GetText(), '?'), m_decoder.Table());
        }
    }
    input.trackedPosition = m_trackedPosition.load();
    input.outputFd = m_filterOutputFd.load();
    input.runLimit = m_filterRunLimit.load();
    input.cancel = CancelFlag();
    input.progress = [this](std::uint16_t percent) {
        CallbackEvent progress = filterEvent(eCallbackEvent_AsyncActionProgress);
        progress.percent = percent;
        SendEvent(std::move(progress));
    };
    const bool wide = m_wide;
    FilterPassResult result =
        wide ? FilterPassDriver<char16_t>::Run(input, pool) : FilterPassDriver<char>::Run(input, pool);
    const bool failed = result.writeFailed;
    const bool canceled = result.canceled || failed || IsCanceled();
    auto passEnded = [this] {
        m_passRunning = false;
        m_passEnded.notify_all();
    };
    if (canceled) {
        std::lock_guard<std::mutex> hold(m_driverLock);
        // The lines written before the failure are no filter result: nothing may pass for one.
        if (failed && (::ftruncate(input.outputFd, 0) != 0 || ::lseek(input.outputFd, 0, SEEK_SET) != 0))
            Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError,
                                                              u"Cannot truncate the filtered output file");
        passEnded();
    } else {
        const std::int64_t unit = wide ? 2 : 1;
        RuntimeFilterThread::Start start;
        start.path = input.path;
        start.sectionStart = input.sectionStart;
        start.wide = wide;
        start.entries = std::move(input.entries);
        start.exclude = input.exclude;
        start.outputFd = input.outputFd;
        start.outputBytes = result.outputBytes;
        // A last line without line feed is read again once it is complete.
        start.position = result.committedPosition - static_cast<std::int64_t>(result.tailLength) * unit;
        start.sourceLine = result.sourceLines - (result.tailLength > 0 ? 1 : 0);
        start.filteredLines = result.filteredLines;
        start.tailLength = result.tailLength;
        start.tailPassed = result.tailPassed;
        start.intervalMs = m_settings.updateInterval;
        start.pendingLimit = m_settings.pendingLineLimit;
        {
            TracedLock lock(m_filterLock);
            m_filterRuns = std::move(result.runs);
            m_filteredLineCount = result.filteredLines;
            m_lastFilteredPosition = start.position;
        }
        {
            // Installed first: the runtime filter continues this table.
            std::lock_guard<std::mutex> hold(m_driverLock);
            if (m_filterOutputFd.load() == start.outputFd && !m_driverThread) {
                m_driverStop.reset();
                m_driverFinished.reset();
                m_driverThread.reset(
                    new RuntimeFilterThread(*this, std::move(start), m_driverStop, m_driverFinished));
            }
            passEnded();
        }
        NotifyUpdateTarget(true);
    }
    CallbackEvent finished = filterEvent(eCallbackEvent_AsyncActionFinished);
    std::u16string how = canceled ? u" (canceled)" : u"";
    if (failed) {
        how = u" (cannot write the output: " + Orvik::fromUtf8(std::strerror(result.writeError)) + u")";
        finished.error = result.writeError;
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError,
                                                          u"Cannot write the filtered output file \"%s\": %s",
                                                          Orvik::fromUtf8(GetFilteredOutputPath()),
                                                          Orvik::fromUtf8(std::strerror(result.writeError)));
    }
    finished.text =
        Orvik::format(u"Filter finished%s, used time = %s", how, usedTime(timer.stop())) + CutLinesText(result.cutLines);
    finished.cutLines = result.cutLines;
    finished.secondText = Orvik::fromUtf8(GetFilteredOutputPath());
    finished.canceled = canceled;
    SendEvent(std::move(finished));
}

void VirtualLineFile::StopFilter() {
    if (GetRunningAction() == eAsyncAction_filter) {
        CancelAction(eCancelReason_Stop);
        if (!m_allAnalysed)
            QueueAction(eAsyncAction_lines);
    }
    if (m_filterOutputFd.load() >= 0)
        StopDriverThread(true, true);
}

void VirtualLineFile::StopDriverThread(bool closeOutput, bool cancelFilter) {
    if (cancelFilter && GetRunningAction() == eAsyncAction_filter && m_backgroundWork)
        m_backgroundWork->Actions().RaiseCancel();
    std::unique_lock<std::mutex> hold(m_driverLock);
    if (closeOutput && m_passRunning) {
        if (m_backgroundWork)
            m_backgroundWork->Actions().RaiseCancel();
        m_passEnded.wait(hold, [this] { return !m_passRunning; });
    }
    if (m_driverThread) {
        m_driverStop.set();
        m_driverFinished.wait();
        m_driverThread.reset();
    }
    const int fd = m_filterOutputFd.load();
    if (!closeOutput || fd < 0)
        return;
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Closing filtered file %X", fd);
    std::string path;
    {
        TracedLock lock(m_filterLock);
        m_filterRuns.clear();
        m_filterRuns.shrink_to_fit();
        m_filteredLineCount = 0;
        m_lastFilteredPosition = 0;
        m_filterOutputFd = -1;
        path.swap(m_filterOutputPath);
    }
    ::close(fd);
    if (!path.empty())
        ::unlink(path.c_str());
}

void VirtualLineFile::AppendRuntimeRuns(const std::vector<FilterRun>& runs, std::uint32_t lines,
                                        std::int64_t position) {
    TracedLock lock(m_filterLock);
    const std::uint64_t limit = m_filterRunLimit.load();
    for (const FilterRun& run : runs) {
        if (!m_filterRuns.empty()) {
            FilterRun& last = m_filterRuns.back();
            if (last.firstSource + last.count == run.firstSource &&
                last.firstFiltered + last.count == run.firstFiltered) {
                last.count += run.count;
                continue;
            }
        }
        if (m_filterRuns.size() < limit)
            m_filterRuns.push_back(run);
    }
    m_filteredLineCount += lines;
    m_lastFilteredPosition = position;
}

std::int64_t VirtualLineFile::FileLineToFilteredLine(std::int64_t line, bool* exact) {
    TracedLock lock(m_filterLock);
    return mapLine(m_filterRuns, line, exact, &FilterRun::firstSource, &FilterRun::firstFiltered);
}

std::int64_t VirtualLineFile::FilteredLineToFileLine(std::int64_t line, bool* exact) {
    TracedLock lock(m_filterLock);
    return mapLine(m_filterRuns, line, exact, &FilterRun::firstFiltered, &FilterRun::firstSource);
}

std::string VirtualLineFile::GetFilteredOutputPath() {
    TracedLock lock(m_filterLock);
    return m_filterOutputPath;
}

std::vector<FilterRun> VirtualLineFile::GetFilterRuns() {
    TracedLock lock(m_filterLock);
    return m_filterRuns;
}

std::uint32_t VirtualLineFile::GetFilteredLineCount() {
    TracedLock lock(m_filterLock);
    return m_filteredLineCount;
}

std::int64_t VirtualLineFile::GetLastFilteredPosition() {
    TracedLock lock(m_filterLock);
    return m_lastFilteredPosition;
}

bool VirtualLineFile::IsRuntimeFilterRunning() {
    std::lock_guard<std::mutex> hold(m_driverLock);
    return static_cast<bool>(m_driverThread);
}

}  // namespace vuna
