#include "engine/RuntimeFilterThread.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/FilterCore.h"
#include "engine/FilterExpressionSet.h"
#include "engine/SectionFile.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/EventEx.h"

namespace vuna {

namespace {

bool tracing() {
    return Orvik::DebugMessenger::getInstance().getLevel() > 2;
}

constexpr std::int64_t kReadSize = 1 << 20;
// Most bytes filtered in one step, so that a big growth does not sit in memory whole.
constexpr std::size_t kStepSize = 16u << 20;

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RuntimeFilterThread::RuntimeFilterThread(VirtualLineFile& file, Start start, EventEx& stop, EventEx& finished)
    : m_file(file), m_start(std::move(start)), m_stop(stop), m_finished(finished) {
    if (m_start.wide)
        m_thread = std::thread([this] { Run<char16_t>(); });
    else
        m_thread = std::thread([this] { Run<char>(); });
}

RuntimeFilterThread::~RuntimeFilterThread() {
    if (m_thread.joinable())
        m_thread.join();
}

template <class CharT>
void RuntimeFilterThread::Run() {
    auto& log = Orvik::DebugMessenger::getInstance();
    const Start& s = m_start;
    if (tracing())
        log.writeMessage(u"Filter thread: Runtime filter started from %lld -- lines = %lld", s.position,
                         static_cast<std::int64_t>(s.sourceLine));
    SectionFile reader(s.path, s.sectionStart, nullptr);
    FilterExpressionSet<CharT> set(s.entries);
    std::int64_t position = s.position;  // section position of buffer[0]
    std::uint64_t sourceLine = s.sourceLine;
    std::uint32_t filteredLines = s.filteredLines;
    std::int64_t outputBytes = s.outputBytes;
    std::size_t tailLength = s.tailLength;
    bool tailPassed = s.tailPassed;
    std::string buffer;  // read from position on, not yet filtered
    std::string work;
    const std::uint32_t interval =
        s.intervalMs < 0 ? EventEx::kInfinite : static_cast<std::uint32_t>(s.intervalMs);
    bool more = false;  // the last step stopped at kStepSize: go on without waiting
    while (more ? !m_stop.wait(0) : !m_stop.wait(interval)) {
        bool stopped = false;
        more = false;
        for (;;) {
            const std::size_t have = buffer.size();
            buffer.resize(have + static_cast<std::size_t>(kReadSize));
            const std::int64_t got = reader.Read(buffer.data() + have, kReadSize,
                                                 position + static_cast<std::int64_t>(have), false);
            buffer.resize(have + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
            if (got < kReadSize)
                break;
            if (buffer.size() >= kStepSize) {
                more = true;
                break;
            }
            if (m_stop.wait(0)) {
                stopped = true;
                break;
            }
        }
        if (stopped)
            break;
        // Only complete lines: a line being written is taken once its line feed is there.
        const auto* units = reinterpret_cast<const CharT*>(buffer.data());
        std::size_t length = buffer.size() / sizeof(CharT);
        while (length > 0 && units[length - 1] != CharT('\n')) --length;
        if (length == 0)
            continue;
        work.assign(buffer, 0, length * sizeof(CharT));
        work.append(2, '\0');
        const auto* text = reinterpret_cast<const CharT*>(work.data());

        std::string out;
        std::size_t skip = 0;
        std::uint64_t base = sourceLine;
        if (tailLength > 0 && tailPassed) {
            // The pass wrote the start of this line already; it keeps that verdict.
            const CharT* lf = std::find(text, text + length, CharT('\n'));
            skip = static_cast<std::size_t>(lf - text) + 1;
            const std::size_t from = std::min(tailLength, skip);
            out.append(work, from * sizeof(CharT), (skip - from) * sizeof(CharT));
            ++base;
        }
        FilterCoreOutput filtered;
        FilterCore(set, text + skip, length - skip, s.exclude, filtered);
        out += filtered.text;
        if (!out.empty() && !writeAll(s.outputFd, out)) {
            // Cut back to the last whole line and try again next round.
            if (::ftruncate(s.outputFd, outputBytes) == 0)
                ::lseek(s.outputFd, outputBytes, SEEK_SET);
            if (log.getLevel() > 0)
                log.writeMessage(u"Runtime filter write failed at %lld bytes (errno %d)", outputBytes, errno);
            continue;
        }
        outputBytes += static_cast<std::int64_t>(out.size());
        std::vector<FilterRun> runs = std::move(filtered.runs);
        std::uint64_t line = base;
        for (FilterRun& run : runs) {
            line += run.firstSource;
            run.firstSource = static_cast<std::uint32_t>(line);
            run.firstFiltered += filteredLines;
            line += run.count;
        }
        filteredLines += filtered.lines;
        sourceLine = base + filtered.sourceLines;
        tailLength = 0;
        tailPassed = false;
        position += static_cast<std::int64_t>(length * sizeof(CharT));
        buffer.erase(0, length * sizeof(CharT));
        m_file.AppendRuntimeRuns(runs, filtered.lines, position);
        if (tracing())
            log.writeMessage(u"YYY FileEndFilter increased by %d",
                             static_cast<std::int32_t>(filtered.sourceLines));
        if (!out.empty())
            m_file.NotifyUpdateTarget(false);
    }
    if (tracing())
        log.writeMessage(u"Closing the file (%X)!!!", s.outputFd);
    m_finished.set();
    if (tracing())
        log.writeMessage(u"Filter thread: Runtime filter Finished");
}

}  // namespace vuna
