#include "engine/internal/FilterPassDriver.h"

#include <algorithm>
#include <cerrno>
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

// Bytes up to and including the last line feed of text, 0 when it holds none.
template <class CharT>
std::size_t lastLineEnd(const FilterText& text) {
    const auto* units = reinterpret_cast<const CharT*>(text.data());
    std::size_t n = text.size() / sizeof(CharT);
    while (n > 0 && units[n - 1] != CharT('\n')) --n;
    return n * sizeof(CharT);
}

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
    FilterText rest;  // read beyond the last line end of the previous portion
    std::int64_t sequence = 0;
    while (pos < size) {
        if (input.cancel != nullptr && input.cancel->load() != 0) {
            if (tracing()) log.writeMessage(u"Filter thread : breaking");
            pool.clear();
            pool.waitForFinished();
            result.canceled = true;
            break;
        }
        // A full disk: reading on would only fill the pool with work that cannot be written.
        if (output.GetSummary().writeFailed) {
            pool.clear();
            pool.waitForFinished();
            break;
        }
        const std::int64_t now = UpdateChecker::Now();
        const auto permille = static_cast<std::int64_t>(output.GetSummary().doneJobs) * 1000 / portions;
        if (((now >= lastProgress + 1000 && permille - lastPermille > 50) || now > lastProgress + 5000) &&
            input.progress) {
            input.progress(static_cast<std::uint16_t>(std::min<std::int64_t>(permille / 10, 100)));
            lastProgress = now;
            lastPermille = permille;
        }
        if (tracing()) log.writeMessage(u"Filter thread : Moving to %lld", pos);

        std::unique_ptr<FilterJob> job = output.TakeJob();
        FilterText& text = job->text;
        // Into the job's own buffer, which a recycled job brings at its full size: a fresh one
        // per portion would fault its pages in again.
        text.assign(rest.begin(), rest.end());
        rest.clear();
        std::int64_t want = std::min(portion, size - pos);
        bool final = false;
        std::size_t cut = 0;
        for (;;) {
            const auto have = static_cast<std::int64_t>(text.size());
            if (want > have) {
                text.resize(static_cast<std::size_t>(want));
                const std::int64_t got = reader.Read(text.data() + have, want - have, pos + have, false);
                text.resize(static_cast<std::size_t>(have + std::max<std::int64_t>(got, 0)));
                if (got < want - have) {
                    // Either the file became shorter than it was, or the read failed.
                    if (reader.GetHandle().GetFileSize() - input.sectionStart >= pos + want) {
                        readFailure(EIO);
                        break;
                    }
                    final = true;
                }
            }
            if (result.readFailed) break;
            if (pos + static_cast<std::int64_t>(text.size()) >= size) final = true;
            if (final) {
                cut = text.size() - text.size() % sizeof(CharT);
                break;
            }
            cut = lastLineEnd<CharT>(text);
            if (cut > 0) break;
            // A line longer than a portion: the portion grows until the line ends.
            want = std::min(static_cast<std::int64_t>(text.size()) + portion, size - pos);
        }
        if (result.readFailed) {
            pool.clear();
            pool.waitForFinished();
            break;
        }
        rest.assign(text.begin() + static_cast<std::ptrdiff_t>(cut), text.end());
        text.resize(cut);
        text.insert(text.end(), 2, '\0');
        job->position = pos;
        job->trackedPosition = input.trackedPosition;
        job->sequence = sequence++;
        job->exclude = input.exclude;
        pool.waitForFillLevel(static_cast<int>(threads / 2));
        pool.addPackage(new FilterWorkPackage<CharT>(output, sets, std::move(job)));
        if (cut == 0) break;
        pos += static_cast<std::int64_t>(cut);
        if (final) break;
    }
    pool.waitForFinished();

    const FilterOutput::Summary summary = output.GetSummary();
    result.writeFailed = summary.writeFailed;
    result.cutLines = summary.cutLines;
    result.canceled = result.canceled || summary.canceled;
    result.writeError = summary.writeError;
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
