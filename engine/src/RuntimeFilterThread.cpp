/*
 * Follows a growing file on a thread of its own and appends the lines that pass a filter to an
 * output file. Each round waits for the stop event or the interval, reads what follows position,
 * filters the complete lines, writes the passing text, and then updates the run table and notifies
 * the virtual file. A line too long to hold is decided by its head, and later rounds let its rest
 * follow that verdict. The counters in Run advance only after a successful write, so a refused
 * step is repeated from the same state.
 */
#include "engine/internal/RuntimeFilterThread.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "engine/internal/FilterCore.h"
#include "engine/internal/FilterExpressionSet.h"
#include "engine/internal/FilterRunTable.h"
#include "engine/SectionFile.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/EventEx.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

// Size of one read; a shorter result tells Run that it has reached the present end of the file.
constexpr std::int64_t kReadSize = 1 << 20;
// Most bytes filtered in one step, so that a big growth does not sit in memory whole.
constexpr std::size_t kStepSize = 16u << 20;

// One write may take only part of the data, hence the loop. On failure some bytes may already be
// out, which the caller has to undo.
bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The thread starts in the body, when all the members Run uses are set. file, table and both
// events are held by reference and must outlive this object.
RuntimeFilterThread::RuntimeFilterThread(VirtualLineFile& file, FilterRunTable& table, Start start,
                                         EventEx& stop, EventEx& finished)
    : m_file(file), m_table(table), m_start(std::move(start)), m_stop(stop), m_finished(finished) {
    if (m_start.wide)
        m_thread = std::thread([this] { Run<char16_t>(); });
    else
        m_thread = std::thread([this] { Run<char>(); });
}

// Only waits: the loop in Run ends through m_stop, so the owner has to set that event first or the
// join does not return.
RuntimeFilterThread::~RuntimeFilterThread() {
    if (m_thread.joinable()) m_thread.join();
}

template <class CharT>
void RuntimeFilterThread::Run() {
    auto& log = Orvik::DebugMessenger::getInstance();
    const Start& s = m_start;
    SectionFile reader(s.path, s.sectionStart, nullptr);
    if (tracing()) {
        log.writeMessage(u"Filter thread: Runtime filter started from %lld -- size = %lld - lines = %ld",
                         s.position, reader.GetSize(), static_cast<std::int64_t>(s.sourceLine));
        const int handle = reader.GetHandle().Acquire();
        log.writeMessage(u"Filter thread: open input file %s handle = %X", Orvik::fromUtf8(s.path), handle);
        if (handle != -1) reader.GetHandle().ReleaseUse();
        log.writeMessage(u"File pointer set returned %lld", s.position);
    }
    FilterExpressionSet<CharT> set(s.entries);
    constexpr std::size_t unit = sizeof(CharT);
    // The limit is a whole number of units and at least one: for 16-bit text, 5 bytes become 4 and
    // 0 becomes 2.
    const std::size_t limit =
        std::max<std::size_t>(
            static_cast<std::size_t>(std::min<std::uint64_t>(s.pendingLimit, SIZE_MAX / 2)) / unit, 1) *
        unit;
    std::int64_t position = s.position;  // section position of buffer[0]
    std::uint64_t sourceLine = s.sourceLine;
    std::uint32_t filteredLines = s.filteredLines;
    // Length of the output after the last complete write, the point to which a failed one is cut
    // back.
    std::int64_t outputBytes = s.outputBytes;
    // Inside a line whose head is decided already (by the pass, or at the pending limit): its
    // rest up to the line feed follows that verdict.
    bool inLine = false;
    bool linePassed = false;
    // A tail that passed is stepped over, so only what follows it is written here. One that did
    // not pass is read again from its start and judged together with what was added since.
    if (s.tailLength > 0 && s.tailPassed) {
        position += static_cast<std::int64_t>(s.tailLength * unit);
        inLine = true;
        linePassed = true;
    }
    std::string buffer;  // read from position on, not yet filtered
    std::string work;
    // A negative interval becomes a wait without time-out, which only the stop event ends.
    const std::uint32_t interval =
        s.intervalMs < 0 ? EventEx::kInfinite : static_cast<std::uint32_t>(s.intervalMs);
    // Writes out; on a refusal the output is cut back to its last whole write, to be tried again
    // next round.
    const auto write = [&](const char* data, std::size_t size) {
        if (size == 0 || writeAll(s.outputFd, std::string_view(data, size))) return true;
        // Saved first, since the calls below may change errno.
        const int error = errno;
        // The seek belongs to the cut: a file offset left beyond the new end would make the next
        // write leave a gap of zeros.
        if (::ftruncate(s.outputFd, outputBytes) == 0) ::lseek(s.outputFd, outputBytes, SEEK_SET);
        if (log.getLevel() > 0)
            log.writeMessage(u"Runtime filter write failed at %lld bytes (errno %d)", outputBytes, error);
        return false;
    };
    bool more = false;  // the last step stopped early: go on without waiting
    while (more ? !m_stop.wait(0) : !m_stop.wait(interval)) {
        bool stopped = false;
        more = false;
        for (;;) {
            // buffer may still hold an unfinished line from earlier rounds, so reading goes on
            // behind it. A failed read counts as zero bytes.
            const std::size_t have = buffer.size();
            buffer.resize(have + static_cast<std::size_t>(kReadSize));
            const std::int64_t got = reader.Read(buffer.data() + have, kReadSize,
                                                 position + static_cast<std::int64_t>(have), false);
            buffer.resize(have + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
            if (got < kReadSize) break;
            if (buffer.size() >= kStepSize || buffer.size() >= limit) {
                more = true;
                break;
            }
            if (m_stop.wait(0)) {
                if (tracing()) log.writeMessage(u"Breaking the thread (fire event)... ");
                stopped = true;
                break;
            }
        }
        if (stopped) break;
        const auto* units = reinterpret_cast<const CharT*>(buffer.data());
        // Half of a 16-bit unit at the end is not counted and stays in buffer until its other byte
        // arrives.
        const std::size_t count = buffer.size() / unit;

        if (inLine) {
            const std::size_t lf =
                static_cast<std::size_t>(std::find(units, units + count, CharT('\n')) - units);
            if (lf == count && buffer.size() < limit)
                continue;  // held until its line feed comes, or until it is too much to hold
            // Up to and including the line feed, or all whole units when the line goes on.
            const std::size_t take = (lf < count ? lf + 1 : count) * unit;
            if (linePassed && !write(buffer.data(), take)) continue;
            if (linePassed) outputBytes += static_cast<std::int64_t>(take);
            position += static_cast<std::int64_t>(take);
            buffer.erase(0, take);
            if (lf < count) {
                inLine = false;
                ++sourceLine;
            }
            // No runs and no lines: the line was counted with its head, so only the position
            // moves.
            m_table.Append({}, 0, position);
            if (linePassed && take > 0) m_file.NotifyUpdateTarget(false);
            // Complete lines may already wait behind this piece, so the next round starts at once.
            more = true;
            continue;
        }

        // Only complete lines: a line being written is taken once its line feed is there.
        std::size_t length = count;
        while (length > 0 && units[length - 1] != CharT('\n')) --length;
        bool head = false;
        if (length == 0) {
            if (buffer.size() < limit) continue;
            // A line too long to hold: its head decides it, as a line of its own would be.
            length = limit / unit;
            head = true;
        }
        work.assign(buffer, 0, length * unit);
        // Two zero bytes make one terminator for either character type; they lie beyond length and
        // are not filtered.
        work.append(2, '\0');
        const auto* text = reinterpret_cast<const CharT*>(work.data());
        if (tracing())
            log.writeMessage(u"YYY FileEndFilter with %d total lines = %lld offset = %lld",
                             static_cast<std::int64_t>(sourceLine),
                             static_cast<std::int64_t>(m_file.GetLineCount()), position);
        FilterCoreOutput filtered;
        FilterCore(set, text, length, s.exclude, filtered);
        if (!write(filtered.text.data(), filtered.text.size())) continue;
        outputBytes += static_cast<std::int64_t>(filtered.text.size());
        std::vector<FilterRun> runs = std::move(filtered.runs);
        std::uint64_t line = sourceLine;
        for (FilterRun& run : runs) {
            line += run.firstSource;
            run.firstSource = static_cast<std::uint32_t>(line);
            run.firstFiltered += filteredLines;
            line += run.count;
        }
        // Has to follow the loop, which needs the total from before this step.
        filteredLines += filtered.lines;
        // The source line of a head is not finished: sourceLine goes up only when its line feed
        // turns up in the branch above.
        if (head) {
            inLine = true;
            linePassed = filtered.tailPassed;
            more = true;
        } else {
            sourceLine += filtered.sourceLines;
        }
        position += static_cast<std::int64_t>(length * unit);
        buffer.erase(0, length * unit);
        m_table.Append(runs, filtered.lines, position);
        if (tracing()) {
            log.writeMessage(u"YYY FileEndFilter increased by %d",
                             static_cast<std::int32_t>(head ? 0 : filtered.sourceLines));
            log.writeMessage(u"Breaking the thread (handling)... ");
        }
        // Comes last, so that the text is written and the table extended before the file is told
        // to update.
        if (!filtered.text.empty()) m_file.NotifyUpdateTarget(false);
    }
    if (tracing()) log.writeMessage(u"Closing the file (%X)!!!", s.outputFd);
    // Reached from both ways out of the loop, after the last use of the table and the file. Run
    // itself does not close s.outputFd.
    m_finished.set();
    if (tracing()) log.writeMessage(u"Filter thread: Runtime filter Finished");
}

}  // namespace vuna
