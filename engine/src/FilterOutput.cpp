/*
 * Brings filter jobs that finish in any order back into source order and appends their passing
 * text to one file. TakeJob hands out a job and Commit takes it back, parking it in m_waiting
 * until its sequence number is due; then AppendBlock writes it and Recycle makes it free again.
 * The sequence must have no gaps, or later jobs stay parked. The first failure or cancel freezes
 * the output, and later jobs are only recycled. AppendBlock and Recycle rely on Commit holding
 * m_lock.
 */
#include "engine/internal/FilterOutput.h"

#include <unistd.h>

#include <cerrno>

#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

namespace {

// Writes all of [data, data + size) unless the file refuses; the bytes written.
std::int64_t writeAll(int fd, const char* data, std::size_t size) {
    // Cleared so that a write that returns 0 without an error code leaves 0, which AppendBlock
    // reports as EIO.
    errno = 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace

// outputBytes must be the current length of the file, because a partial write is cut back to that
// total.
FilterOutput::FilterOutput(int fd, std::uint64_t runLimit, std::int64_t outputBytes)
    : m_fd(fd), m_runLimit(runLimit) {
    m_summary.outputBytes = outputBytes;
}

FilterOutput::~FilterOutput() = default;

std::unique_ptr<FilterJob> FilterOutput::TakeJob() {
    {
        TracedLock hold(m_lock);
        // The job counts as outstanding until Recycle, so parked jobs also hold back
        // WaitForJobsBelow.
        ++m_outstanding;
        if (!m_free.empty()) {
            auto job = std::move(m_free.back());
            m_free.pop_back();
            return job;
        }
    }
    return std::make_unique<FilterJob>();
}

void FilterOutput::Recycle(std::unique_ptr<FilterJob> job) {
    job->Clear();
    m_free.push_back(std::move(job));
    if (m_outstanding > 0) --m_outstanding;
    m_jobBack.set();
}

// Checks again after each wake-up, as one returned job may not be enough. The timeout applies to
// each wait, not to the whole call.
bool FilterOutput::WaitForJobsBelow(std::size_t limit, std::uint32_t timeoutMs) {
    for (;;) {
        {
            TracedLock hold(m_lock);
            if (m_outstanding < limit) return true;
        }
        if (!m_jobBack.wait(timeoutMs)) return false;
    }
}

void FilterOutput::Commit(std::unique_ptr<FilterJob> job) {
    TracedLock hold(m_lock);
    // Parked jobs count as done here, so progress can run ahead of what is written.
    ++m_summary.doneJobs;
    m_summary.furthestPosition = std::max(m_summary.furthestPosition, job->result);
    // If jobs 1 and 2 arrive before job 0, both are parked; the arrival of 0 then writes 0, 1 and
    // 2 in one call.
    if (job->sequence != m_nextSequence) {
        const std::int64_t sequence = job->sequence;
        m_waiting[sequence] = std::move(job);
        return;
    }
    AppendBlock(*job);
    Recycle(std::move(job));
    ++m_nextSequence;
    for (auto it = m_waiting.find(m_nextSequence); it != m_waiting.end();
         it = m_waiting.find(m_nextSequence)) {
        AppendBlock(*it->second);
        Recycle(std::move(it->second));
        m_waiting.erase(it);
        ++m_nextSequence;
    }
}

std::int64_t FilterOutput::AppendBlock(FilterJob& job) {
    if (m_summary.writeFailed || m_summary.canceled || m_summary.readFailed) return 0;
    if (job.readError != 0) {
        m_summary.readFailed = true;
        m_summary.readError = job.readError;
        return 0;
    }
    // Its range lies inside a line that an earlier portion holds whole.
    if (job.empty) return 0;
    FilterCoreOutput& out = job.output;
    if (out.canceled) {
        // Its text ends where the search stopped: nothing from here on is committed.
        m_summary.canceled = true;
        return 0;
    }
    const std::int64_t written = writeAll(m_fd, out.text.data(), out.text.size());
    if (written != static_cast<std::int64_t>(out.text.size())) {
        // Saved at once, since ftruncate and lseek may overwrite errno.
        const int error = errno != 0 ? errno : EIO;
        // Cut a partial write back, so that the file ends with the last committed line.
        if (written > 0 && ::ftruncate(m_fd, m_summary.outputBytes) == 0)
            ::lseek(m_fd, m_summary.outputBytes, SEEK_SET);
        m_summary.writeFailed = true;
        m_summary.writeError = error;
        if (Orvik::DebugMessenger::getInstance().getLevel() > 0)
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Filter output write failed at %lld bytes (errno %d)", m_summary.outputBytes, error);
        return 0;
    }
    m_summary.outputBytes += written;
    // Runs count filtered lines from the start of their block: with 40 lines already committed,
    // index 0 becomes 40.
    for (FilterRun& run : out.runs) run.firstFiltered += m_summary.filteredLines;
    for (std::size_t i = 0; i < out.runs.size(); ++i) {
        std::uint64_t gap = out.runs[i].firstSource;
        // Only the block's first run follows lines skipped at the end of earlier blocks.
        if (i == 0) gap += m_gap;
        const FilterRun& run = out.runs[i];
        const bool joins = gap == 0 && !m_runs.empty() &&
                           m_runs.back().firstFiltered + m_runs.back().count == run.firstFiltered;
        // Past the limit only the last kept run may still grow.
        if (m_runs.size() < m_runLimit || joins) AppendFilterRun(m_runs, gap, run.firstFiltered, run.count);
    }
    // A block without runs lengthens the open gap (5 and 7 give 12); otherwise only the lines
    // after its last run count. This must follow the loop, which still needs the old gap.
    m_gap = out.runs.empty() ? m_gap + out.trailingLines : out.trailingLines;
    m_summary.filteredLines += out.lines;
    m_summary.sourceLines += out.sourceLines;
    m_summary.cutLines += out.cutLines;
    m_summary.committedPosition = job.result;
    m_summary.tailLength = out.tailLength;
    m_summary.tailPassed = out.tailPassed;
    ++m_summary.committedJobs;
    return written;
}

FilterOutput::Summary FilterOutput::GetSummary() {
    TracedLock hold(m_lock);
    return m_summary;
}

// Empties the list that later commits would extend, so call it once all jobs are back. The gaps
// are still relative; MakeFilterRunsAbsolute converts them.
std::vector<FilterRun> FilterOutput::TakeRuns() {
    TracedLock hold(m_lock);
    return std::move(m_runs);
}

}  // namespace vuna
