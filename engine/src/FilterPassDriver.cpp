#include "engine/internal/FilterPassDriver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/internal/FilterExpressionSet.h"
#include "engine/internal/FilterOutput.h"
#include "engine/internal/FilterWorkPackage.h"
#include "engine/SectionFile.h"
#include "engine/internal/UpdateChecker.h"
#include "orvik/DebugMessenger.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

// Where a portion's text lies in the file: its nominal range [from, to), the first line start of
// the section and the end of the pass.
struct PortionRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t start = 0;
    std::int64_t size = 0;
};

// Reads the lines that begin in the portion's range into the job, on the package's own thread,
// so that the pass reads as many portions at once as it filters. The lines are those whose first
// unit lies in [from, to): the text begins after the first line feed at or after from - 1 unit
// (at from itself for the first portion) and ends with the first line feed at or after to - 1
// unit, or at the end of the pass. Neighbouring portions agree on both ends without knowing of
// each other, and a line longer than a portion belongs to the one portion it begins in.
template <class CharT>
void readPortion(SharedFileHandle& file, std::int64_t sectionStart, const PortionRange& range,
                 FilterJob& job) {
    constexpr auto unit = static_cast<std::int64_t>(sizeof(CharT));
    constexpr std::int64_t kStep = 16384;
    FilterText& text = job.text;
    const std::int64_t first = range.from > range.start ? range.from - unit : range.from;
    // Reads up to want bytes more, never past the pass's end; false on a failed read (a file
    // that became shorter only ends the text).
    bool shorter = false;
    auto readMore = [&](std::int64_t want) {
        const auto have = static_cast<std::int64_t>(text.size());
        want = std::min(want, range.size - first - have);
        if (want <= 0 || shorter) return true;
        text.resize(static_cast<std::size_t>(have + want));
        const std::int64_t got = file.Read(text.data() + have, want, first + have);
        text.resize(static_cast<std::size_t>(have + std::max<std::int64_t>(got, 0)));
        if (got < want) {
            if (file.GetFileSize() - sectionStart >= first + have + want) {
                job.readError = EIO;
                return false;
            }
            shorter = true;
        }
        return true;
    };
    auto unitAt = [&](std::size_t byte) {
        CharT c;
        std::memcpy(&c, text.data() + byte, sizeof c);
        return c;
    };
    text.clear();
    if (!readMore(range.to - first)) return;
    std::size_t begin = 0;
    if (range.from > range.start) {
        // The line feed that ends the line running into the range.
        std::size_t at = 0;
        const std::size_t inRange = text.size() - text.size() % sizeof(CharT);
        while (at < inRange && unitAt(at) != CharT('\n')) at += sizeof(CharT);
        if (at >= inRange || first + static_cast<std::int64_t>(at) + unit >= range.to) {
            job.empty = true;
            return;
        }
        begin = at + sizeof(CharT);
    }
    // The line feed at or after to - 1 unit ends the text.
    auto scanFrom = static_cast<std::size_t>(std::max<std::int64_t>(range.to - unit - first, 0));
    scanFrom = std::max(scanFrom, begin);
    std::size_t end = 0;
    for (;;) {
        const std::size_t whole = text.size() - text.size() % sizeof(CharT);
        std::size_t at = scanFrom;
        while (at < whole && unitAt(at) != CharT('\n')) at += sizeof(CharT);
        if (at < whole) {
            end = at + sizeof(CharT);
            break;
        }
        const auto before = text.size();
        // A little at first, as most lines end soon; doubling keeps a very long line linear.
        const std::int64_t beyond = first + static_cast<std::int64_t>(text.size()) - range.to;
        if (!readMore(std::max(kStep, beyond))) return;
        if (text.size() == before) {
            end = text.size() - text.size() % sizeof(CharT);  // the pass's (or the file's) end
            break;
        }
        scanFrom = whole;
    }
    text.resize(end);
    text.insert(text.end(), 2, '\0');
    job.textOffset = begin;
    job.position = first + static_cast<std::int64_t>(begin);
    if (end == begin) job.empty = true;
}

// A filter package that first reads its portion.
template <class CharT>
class FilterReadPackage : public FilterWorkPackage<CharT> {
public:
    FilterReadPackage(FilterOutput& output, FilterExpressionSets<CharT>& sets, std::unique_ptr<FilterJob> job,
                      SharedFileHandle& file, std::int64_t sectionStart, const PortionRange& range)
        : FilterWorkPackage<CharT>(output, sets, std::move(job)),
          m_file(file),
          m_sectionStart(sectionStart),
          m_range(range) {}
    void run(std::int32_t threadIndex) override {
        this->Job().position = m_range.from;
        readPortion<CharT>(m_file, m_sectionStart, m_range, this->Job());
        FilterWorkPackage<CharT>::run(threadIndex);
    }

private:
    SharedFileHandle& m_file;
    std::int64_t m_sectionStart;
    PortionRange m_range;
};

}  // namespace

void MakeFilterRunsAbsolute(std::vector<FilterRun>& runs) {
    for (std::size_t i = 1; i < runs.size(); ++i)
        runs[i].firstSource += runs[i - 1].firstSource + runs[i - 1].count;
}

template <class CharT>
FilterPassResult FilterPassDriver<CharT>::Run(const FilterPassInput& input, Orvik::ThreadPool& pool) {
    FilterPassResult result;
    auto& log = Orvik::DebugMessenger::getInstance();
    SectionFile reader(input.path, input.sectionStart, nullptr);
    // Open for the whole pass: each portion's read would stat, open and close the file again.
    struct Hold {
        SharedFileHandle& handle;
        bool held;
        ~Hold() {
            if (held) handle.ReleaseUse();
        }
    } hold{reader.GetHandle(), reader.GetHandle().Acquire() >= 0};
    // A source that cannot be read gives no result: an empty one would pass for "no match".
    const auto readFailure = [&](int error) {
        result.readFailed = true;
        result.readError = error != 0 ? error : EIO;
    };
    FilterOutput output(input.outputFd, input.runLimit);
    const std::size_t threads = std::max<std::size_t>(pool.maxSize(), 1);
    FilterExpressionSets<CharT> sets(input.entries, threads);
    sets.SetCancel(input.cancel);
    const std::int64_t portion = std::max<std::int64_t>(input.portion & ~std::int64_t{3}, 4);
    const std::int64_t size = input.size;
    std::int64_t pos = size >= input.bomLength ? input.bomLength : 0;
    const std::int64_t start = pos;
    const std::int64_t portions = std::max<std::int64_t>((size + portion - 1) / portion, 1);
    if (tracing()) log.writeMessage(u"Filter thread : processing %lld bytes", size);
    if (!hold.held && size > 0) {
        readFailure(reader.GetHandle().GetOpenError());
        result.committedPosition = start;
        return result;
    }

    std::int64_t lastProgress = UpdateChecker::Now() - 2500;
    std::int64_t lastPermille = 0;
    std::int64_t sequence = 0;
    while (pos < size) {
        if (input.cancel != nullptr && input.cancel->load() != 0) {
            if (tracing()) log.writeMessage(u"Filter thread : breaking");
            pool.clear();
            pool.waitForFinished();
            result.canceled = true;
            break;
        }
        // A full disk or a failed read: going on would only fill the pool with work that is
        // never committed.
        const FilterOutput::Summary now = output.GetSummary();
        if (now.writeFailed || now.readFailed) {
            pool.clear();
            pool.waitForFinished();
            break;
        }
        const std::int64_t clock = UpdateChecker::Now();
        const auto permille = static_cast<std::int64_t>(now.doneJobs) * 1000 / portions;
        if (((clock >= lastProgress + 1000 && permille - lastPermille > 50) || clock > lastProgress + 5000) &&
            input.progress) {
            input.progress(static_cast<std::uint16_t>(std::min<std::int64_t>(permille / 10, 100)));
            lastProgress = clock;
            lastPermille = permille;
        }
        if (tracing()) log.writeMessage(u"Filter thread : Moving to %lld", pos);

        // Memory stays at a few portions per thread however the packages finish; the wait is
        // short, so that a cancel is seen.
        if (!output.WaitForJobsBelow(threads + threads / 2 + 2, 50)) continue;
        // Into the job's own buffer, which a recycled job brings at its full size: a fresh one
        // per portion would fault its pages in again.
        std::unique_ptr<FilterJob> job = output.TakeJob();
        PortionRange range;
        range.from = pos;
        range.to = std::min(pos + portion, size);
        range.start = start;
        range.size = size;
        job->trackedPosition = input.trackedPosition;
        job->sequence = sequence++;
        job->exclude = input.exclude;
        pool.waitForFillLevel(static_cast<int>(threads / 2));
        pool.addPackage(new FilterReadPackage<CharT>(output, sets, std::move(job), reader.GetHandle(),
                                                     input.sectionStart, range));
        pos = range.to;
    }
    pool.waitForFinished();

    const FilterOutput::Summary summary = output.GetSummary();
    result.writeFailed = summary.writeFailed;
    result.cutLines = summary.cutLines;
    result.canceled = result.canceled || summary.canceled;
    result.writeError = summary.writeError;
    if (summary.readFailed) readFailure(summary.readError);
    result.runs = output.TakeRuns();
    MakeFilterRunsAbsolute(result.runs);
    result.filteredLines = summary.filteredLines;
    result.sourceLines = summary.sourceLines;
    result.committedPosition = summary.committedJobs > 0 ? summary.committedPosition : start;
    result.outputBytes = summary.outputBytes;
    result.tailLength = summary.tailLength;
    result.tailPassed = summary.tailPassed;
    if (tracing())
        log.writeMessage(u"Last filtered position = %lld async break = %s", result.committedPosition,
                         result.canceled ? u"1" : u"0");
    return result;
}

template class FilterPassDriver<char>;
template class FilterPassDriver<char16_t>;

}  // namespace vuna
