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
#include "engine/internal/FilterState.h"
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

// Milliseconds are cut, not rounded, and from 1000 ms on the text changes to seconds with two
// decimals. 999 ms prints as 999 ms, and 1059 ms prints as 1.05 s because 59 / 10 gives 5.
std::u16string usedTime(double seconds) {
    const auto ms = static_cast<std::int64_t>(seconds * 1000.0);
    if (ms >= 1000)
        return Orvik::format(u"%d.%02d s", static_cast<int>(ms / 1000), static_cast<int>(ms % 1000 / 10));
    return Orvik::format(u"%d ms", static_cast<int>(ms));
}

// The sequence number is drawn when the event is built, not when it is sent. An event built early
// and sent late would carry a number lower than those sent in between, so build it close to its
// SendEvent.
CallbackEvent filterEvent(eCallbackEvent kind) {
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = kind;
    event.action = eAsyncActionType_Filter;
    return event;
}

}  // namespace

// The temporary file gets the extension of the source file. ResetFilteredOutput hands this method
// to the filter state as a callback for naming the output.
std::string VirtualLineFile::MakeTempFileName() {
    const std::u16string extension = FileSystem::getFileExtension(Orvik::fromUtf8(GetPath()));
    return Orvik::toUtf8(FileSystem::getTempFileName(extension, true));
}

void VirtualLineFile::StartFilter(const std::vector<FilterEntry>& filters, bool exclude,
                                  std::int64_t trackedPosition) {
    // Set before the test for an empty list, so a call without filters still updates the tracked
    // position, although it queues nothing.
    m_filter->SetTrackedPosition(trackedPosition);
    if (filters.empty()) return;
    // The filter counts its lines itself: it does not wait for the line pass, which goes on after it.
    const bool linePassLeft = m_backgroundWork && m_backgroundWork->Actions().WaitUntilIdleWithoutLinePass();
    // A change check may queue the filter again at any time: the action reads the list.
    m_filter->SetEntries(filters, exclude);
    // The entries must be stored before this call, because RunFilter copies them from the filter
    // state when the action runs. A line pass that was set aside is queued behind the filter.
    QueueAction(eAsyncAction_filter, false, true);
    if (linePassLeft) QueueAction(eAsyncAction_lines);
}

// When the output cannot be opened the method returns false before the runtime filter is stopped
// or the run table is cleared, and the caller finds the reason in error.
bool VirtualLineFile::ResetFilteredOutput(int* error) {
    if (!m_filter->OpenOutput([this] { return MakeTempFileName(); }, error)) return false;
    // An open output: the old runtime filter goes, the file starts again empty.
    m_filter->Stop(false, {});
    // Truncated only after the old runtime filter was stopped, since that filter holds the same
    // descriptor and could otherwise still write into the emptied file. Clearing the table keeps
    // the mappings in step with the empty output.
    m_filter->TruncateOutput();
    m_filter->RunTable().Clear();
    NotifyUpdateTarget(true);
    return true;
}

// Runs one complete pass over the file as it is now and, if that succeeds, hands its end state to
// a runtime filter that goes on from there. A canceled or failed pass starts no runtime filter,
// but still sends a finished event.
void VirtualLineFile::RunFilter(Orvik::ThreadPool& pool) {
    PerformanceTimer timer(true);
    if (int error = 0; !ResetFilteredOutput(&error)) {
        // This path sends a finished event without a started event before it, and it returns
        // before BeginPass, so there is no pass to end.
        CallbackEvent finished = filterEvent(eCallbackEvent_AsyncActionFinished);
        finished.text = Orvik::format(u"Filter finished (cannot create the output: %s), used time = %s",
                                      Orvik::fromUtf8(std::strerror(error)), usedTime(timer.stop()));
        finished.canceled = true;
        finished.error = error;
        SendEvent(std::move(finished));
        return;
    }
    m_filter->BeginPass();
    // Also when the pass throws: a close waits for its end.
    struct PassGuard {
        FilterState& filter;
        bool ended = false;
        // Covers the paths that leave by an exception. The normal paths set ended just before they
        // end the pass themselves, so that a throw from that call does not end it twice.
        ~PassGuard() {
            if (!ended) filter.EndPass(false);
        }
    } guard{*m_filter};
    CallbackEvent started = filterEvent(eCallbackEvent_AsyncActionStarted);
    started.text = u"Start filtering...";
    SendEvent(std::move(started));

    // The pool is sized here, before the driver puts work into it, so a thread count set during a
    // pass counts from the next one.
    pool.setSize(m_filter->Threads());
    FilterPassInput input;
    input.path = GetPath();
    input.sectionStart = m_reader.GetHandle().GetSectionStart();
    // The size is taken once for the pass. What is appended later is left to the runtime filter,
    // which starts from the position the pass committed.
    input.size = m_reader.GetSize();
    // A package per block would put every 128 KiB through the pool and the ordered commit; small
    // blocks are chosen on purpose and keep their size.
    constexpr std::int64_t kPortion = 4 * 1024 * 1024;
    constexpr std::int64_t kSmallBlock = 65536;
    // A block size of 32 KiB stays 32 KiB, 64 KiB or 128 KiB becomes 4 MiB, and 8 MiB stays 8 MiB.
    input.portion = m_settings.blockSize < kSmallBlock
                        ? m_settings.blockSize
                        : std::max<std::int64_t>(m_settings.blockSize, kPortion);
    input.bomLength = m_bomLength;
    // The pass works on its own copy, so the code page conversion below leaves the stored list as
    // it was and a filter queued again converts from the original texts.
    m_filter->CopyEntries(input.entries, input.exclude);
    // A narrow file with a code page table is compared byte by byte in that code page, so both
    // expressions of an entry are encoded to it first. Wide files and narrow files without a table
    // use the entries as they are.
    if (!m_wide && m_decoder.Table() != nullptr) {
        for (FilterEntry& entry : input.entries) {
            entry.expression = entry.expression.ForCodePage(m_decoder.Encode(entry.expression.GetText(), '?'),
                                                            m_decoder.Table());
            entry.second =
                entry.second.ForCodePage(m_decoder.Encode(entry.second.GetText(), '?'), m_decoder.Table());
        }
    }
    input.trackedPosition = m_filter->TrackedPosition();
    input.outputFd = m_filter->OutputFd();
    input.runLimit = m_filter->RunTable().Limit();
    input.cancel = CancelFlag();
    input.progress = [this](std::uint16_t percent) {
        CallbackEvent progress = filterEvent(eCallbackEvent_AsyncActionProgress);
        progress.percent = percent;
        SendEvent(std::move(progress));
    };
    const bool wide = m_wide;
    FilterPassResult result =
        wide ? FilterPassDriver<char16_t>::Run(input, pool) : FilterPassDriver<char>::Run(input, pool);
    const bool failed = result.writeFailed || result.readFailed;
    // A failed read or write counts as canceled too, as does a cancel that arrives after the
    // driver has returned. In these cases no runtime filter may continue from the result.
    const bool canceled = result.canceled || failed || IsCanceled();
    if (canceled) {
        guard.ended = true;
        m_filter->EndPass(failed);
    } else {
        const std::int64_t unit = wide ? 2 : 1;
        RuntimeFilterThread::Start start;
        start.path = input.path;
        start.sectionStart = input.sectionStart;
        start.wide = wide;
        // The entries are already in the file's code page here, so the runtime filter matches the
        // same way as the pass did.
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
        start.intervalMs = m_updateInterval.load();
        start.pendingLimit = m_settings.pendingLineLimit;
        // Installed first: the runtime filter continues this table.
        m_filter->RunTable().Set(std::move(result.runs), result.filteredLines, start.position);
        guard.ended = true;
        m_filter->EndPassWithRuntimeFilter(*this, std::move(start));
        NotifyUpdateTarget(true);
    }
    CallbackEvent finished = filterEvent(eCallbackEvent_AsyncActionFinished);
    std::u16string how = canceled ? u" (canceled)" : u"";
    // Tested before the general failure, so a read error is the one reported if both kinds
    // occurred.
    if (result.readFailed) {
        how = u" (cannot read the source: " + Orvik::fromUtf8(std::strerror(result.readError)) + u")";
        finished.error = result.readError;
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelError, u"Cannot read \"%s\" to filter it: %s", Orvik::fromUtf8(GetPath()),
            Orvik::fromUtf8(std::strerror(result.readError)));
    } else if (failed) {
        how = u" (cannot write the output: " + Orvik::fromUtf8(std::strerror(result.writeError)) + u")";
        finished.error = result.writeError;
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelError, u"Cannot write the filtered output file \"%s\": %s",
            Orvik::fromUtf8(GetFilteredOutputPath()), Orvik::fromUtf8(std::strerror(result.writeError)));
    }
    finished.text = Orvik::format(u"Filter finished%s, used time = %s", how, usedTime(timer.stop())) +
                    CutLinesText(result.cutLines);
    finished.cutLines = result.cutLines;
    finished.secondText = Orvik::fromUtf8(GetFilteredOutputPath());
    finished.canceled = canceled;
    SendEvent(std::move(finished));
}

// Ends a running filter action as well as the runtime filter, and closes the output.
void VirtualLineFile::StopFilter() {
    if (GetRunningAction() == eAsyncAction_filter) {
        CancelAction(eCancelReason_Stop);
        // StartFilter may have put the line pass behind the filter, so it is queued again as long
        // as the index is not complete.
        if (!m_index.IsAllAnalysed()) QueueAction(eAsyncAction_lines);
    }
    // A negative descriptor means that no output is open.
    if (m_filter->OutputFd() >= 0) StopDriverThread(true, true);
}

void VirtualLineFile::StopDriverThread(bool closeOutput, bool cancelFilter) {
    // The cancel is raised before Stop, so that a pass still running sees it early. The callback
    // gives the filter state a way to raise it as well.
    if (cancelFilter && GetRunningAction() == eAsyncAction_filter && m_backgroundWork)
        m_backgroundWork->Actions().RaiseCancel();
    m_filter->Stop(closeOutput, [this] {
        if (m_backgroundWork) m_backgroundWork->Actions().RaiseCancel();
    });
}

std::int64_t VirtualLineFile::FileLineToFilteredLine(std::int64_t line, bool* exact) {
    return m_filter->RunTable().SourceToFiltered(line, exact);
}

std::int64_t VirtualLineFile::FilteredLineToFileLine(std::int64_t line, bool* exact) {
    return m_filter->RunTable().FilteredToSource(line, exact);
}

std::string VirtualLineFile::GetFilteredOutputPath() { return m_filter->RunTable().OutputPath(); }

std::vector<FilterRun> VirtualLineFile::GetFilterRuns() { return m_filter->RunTable().Runs(); }

std::uint32_t VirtualLineFile::GetFilteredLineCount() { return m_filter->RunTable().LineCount(); }

std::int64_t VirtualLineFile::GetLastFilteredPosition() { return m_filter->RunTable().LastPosition(); }

bool VirtualLineFile::IsRuntimeFilterRunning() { return m_filter->IsRuntimeFilterRunning(); }

int VirtualLineFile::GetFilteredOutputHandle() const { return m_filter->OutputFd(); }

// RunFilter copies the limit into its input, so the driver of a pass already running keeps the old
// one.
void VirtualLineFile::SetFilterRunLimit(std::uint64_t runs) { m_filter->RunTable().SetLimit(runs); }

void VirtualLineFile::SetFilterThreads(int threads) { m_filter->SetThreads(threads); }

// Hands out a reference to the list of the filter state, not a copy.
const std::vector<const std::u16string*>& VirtualLineFile::GetFilterTexts16() const {
    return m_filter->Texts16();
}

const std::vector<const std::string*>& VirtualLineFile::GetFilterTexts8() const { return m_filter->Texts8(); }

}  // namespace vuna
