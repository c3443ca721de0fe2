// Background commands: index a file through the action thread and follow a growing file.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "Commands.h"
#include "testsupport/RecordingView.h"
#include "engine/FileState.h"
#include "engine/LineDisplayText.h"
#include "engine/LineInfoCache.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

using Clock = std::chrono::steady_clock;

bool takePage(const char* command, Args& args, long long& page) {
    std::string value;
    // The default is set first, so page is valid when the option is absent. Accepted sizes run
    // from 16 to 2^30, which lets the callers narrow the value to 32 bits.
    page = 262144;
    if (takeOption(args, "--page", value) && (!parseNumber(value, page) || page < 16 || page > (1LL << 30))) {
        std::fprintf(stderr, "vlf %s: bad page size '%s'\n", command, value.c_str());
        return false;
    }
    return true;
}

std::string firstLine(VirtualLineFile& file) {
    const LineRecord* r = file.GetLine(0);
    if (r == nullptr) return "<none>";
    std::u16string text;
    GetLineDisplayText(*r, text, 8);
    std::string out;
    // Keeps the output plain ASCII: each 16-bit unit from 80 hex up becomes one question mark, so
    // a surrogate pair gives two.
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int cmdIndex(const Args& argsIn) {
    Args args = argsIn;
    long long page = 0;
    if (!takePage("index", args, page)) return 2;
    const bool events = takeFlag(args, "--events");
    std::string cache;
    const bool useCache = takeOption(args, "--cache", cache);
    if (args.size() != 1) {
        std::fprintf(stderr, "vlf index: FILE [--events] [--cache DIR] [--page P]\n");
        return 2;
    }
    // The cache folder is a static setting, so it is set before the file is opened, and set to
    // empty when no --cache was given.
    LineInfoCache::SetCacheFolder(useCache ? cache : std::string());
    // Taken before the file object exists, so the times printed at the end include opening.
    const auto start = Clock::now();
    // Must outlive the file that reports to it, so it is declared first.
    RecordingView view;
    VirtualLineFile file(driverSettings(static_cast<std::uint32_t>(page), 250, false), args[0]);
    OpenOptions options = withoutChangeChecks(true);
    options.useLineInfoCache = useCache;
    if (!sourceOpened("index", file, file.Open(&view, options))) return 1;
    // Asked before the loop waits for the pass; afterwards the answer could no longer tell a
    // cached table from one just built.
    const bool cached = file.IsAllAnalysed();
    // What a view shows at once: the first screen, and the tail from the estimated table.
    double firstScreen = -1;
    // The time stays -1, and is printed so, when the line cannot be read.
    if (file.GetLine(0) != nullptr) firstScreen = since(start);
    double tailAtOpen = -1;
    // The test for more than 0 comes first, as an empty table would otherwise ask for line -1.
    if (const std::uint64_t estimated = file.GetLineCount();
        estimated > 0 && file.GetLine(static_cast<std::int64_t>(estimated) - 1) != nullptr)
        tailAtOpen = since(start);
    bool done = false;
    bool ended = false;
    std::int64_t changedTo = 0;  // the file's state when the pass found it changed
    std::u16string failure;      // why the pass could not read the file
    const auto deadline = Clock::now() + std::chrono::hours(1);
    // Ends when the pass completed, when it failed or found the file changed, or after an hour.
    // Each wait lasts at most half a second, so the deadline is checked even if nothing arrives.
    while (!done && !ended && Clock::now() < deadline) {
        auto batch = view.Take(Clock::now() + std::chrono::milliseconds(500));
        // New blocks enter the table only through this commit, made here on the command's own
        // thread.
        if (batch.linesAdded) file.CommitBlockUpdates();
        for (const auto& e : batch.events) {
            if (events)
                std::printf("event %d %s %s %u%s%s\n", e.sequence, CallbackEventName(e.kind),
                            AsyncActionTypeName(e.action), static_cast<unsigned>(e.percent),
                            e.complete ? " complete" : "", e.canceled ? " canceled" : "");
            if (e.kind == eCallbackEvent_AsyncActionFinished && e.action == eAsyncActionType_LineInfo) {
                // Once set, done stays set, even if a later event in the same batch is incomplete.
                done = done || e.complete;
                if (e.error != 0) {
                    ended = true;
                    failure = e.text;
                }
                // An incomplete end without a cancel: the file changed under the pass.
                if (!e.complete && !e.canceled && e.value != 0) {
                    ended = true;
                    changedTo = e.value;
                }
            }
        }
    }
    // Takes in blocks that came after the last commit, so that the count and the last line below
    // are up to date.
    file.CommitBlockUpdates();
    const std::uint64_t lines = file.GetLineCount();
    const double last = since(start);
    const LineRecord* tail = lines > 0 ? file.GetLine(static_cast<std::int64_t>(lines) - 1) : nullptr;
    const double lastLine = since(start);
    std::printf("lines %llu\n", static_cast<unsigned long long>(lines));
    std::printf("cached %s\n", cached ? "yes" : "no");
    std::fprintf(
        stderr,
        "first screen %.1f ms, last line at open %.1f ms, indexed %.1f ms, exact last line %.1f ms%s\n",
        firstScreen, tailAtOpen, last, lastLine, tail != nullptr ? "" : " (none)");
    file.Close();
    if (useCache) std::printf("cache %s\n", LineInfoCache::GetCacheFileName(args[0]).c_str());
    // The most exact reason wins: a read error, then a changed file, then the general text, which
    // also covers the deadline. The line count has been printed by now in each case.
    if (!done && !failure.empty())
        std::fprintf(stderr, "vlf index: %s: %s\n", args[0].c_str(), Orvik::toUtf8(failure).c_str());
    else if (!done && changedTo != 0)
        std::fprintf(stderr, "vlf index: %s: changed while it was indexed (%s), the count is incomplete\n",
                     args[0].c_str(),
                     Orvik::toUtf8(FileStateName(static_cast<std::int32_t>(changedTo))).c_str());
    else if (!done)
        std::fprintf(stderr, "vlf index: %s: the line information did not complete\n", args[0].c_str());
    return done ? 0 : 1;
}

int cmdFollow(const Args& argsIn) {
    Args args = argsIn;
    long long page = 0;
    if (!takePage("follow", args, page)) return 2;
    std::string value;
    long long seconds = 5;
    long long interval = 250;
    if (takeOption(args, "--seconds", value) && !parseNumber(value, seconds)) return 2;
    if (takeOption(args, "--interval", value) && !parseNumber(value, interval)) return 2;
    if (args.size() != 1) {
        std::fprintf(stderr, "vlf follow: FILE [--seconds N] [--interval MS] [--page P]\n");
        return 2;
    }
    // Following works without a cache folder.
    LineInfoCache::SetCacheFolder({});
    const auto start = Clock::now();
    RecordingView view;
    VirtualLineFile file(
        driverSettings(static_cast<std::uint32_t>(page), static_cast<std::int32_t>(interval), false),
        args[0]);
    // Default options here, where the index command turns the change checks off: the loop below
    // lives on the notifications of a changing file.
    if (!sourceOpened("follow", file, file.Open(&view, OpenOptions{}))) return 1;
    // Counted from before the open, so the time spent opening is part of the seconds asked for.
    const auto end = start + std::chrono::seconds(seconds);
    // The count last printed; the loop compares with it to decide whether there is news.
    std::uint64_t shown = file.GetLineCount();
    std::printf("%.0f lines %llu first %s\n", since(start), static_cast<unsigned long long>(shown),
                firstLine(file).c_str());
    std::fflush(stdout);
    while (Clock::now() < end) {
        // Waits until something arrives or the time is up, so a quiet file costs no polling in
        // this loop.
        auto batch = view.Take(end);
        bool changed = batch.linesAdded;
        if (batch.linesAdded) file.CommitBlockUpdates();
        for (std::int32_t code : batch.notifies) {
            std::printf("%.0f notify %d\n", since(start), code);
            // A deleted or recreated file has to be acknowledged; other codes are only printed.
            if (code == vuna::eFileNotify_Deleted || code == vuna::eFileNotify_Recreated)
                file.AcknowledgeChange();
            changed = true;
        }
        if (!changed) continue;
        // Needed even after the commit above, since a batch may bring a notification without added
        // lines.
        file.CommitBlockUpdates();
        const std::uint64_t now = file.GetLineCount();
        // A notification always prints a line, even with an equal count, because the first line
        // may differ. Added blocks alone print only when the count moved.
        if (now != shown || !batch.notifies.empty()) {
            shown = now;
            std::printf("%.0f lines %llu first %s\n", since(start), static_cast<unsigned long long>(now),
                        firstLine(file).c_str());
            // Flushed at once, so that a reader on a pipe sees each change when it happens and not
            // when the buffer fills.
            std::fflush(stdout);
        }
    }
    // Commits what arrived as the time ran out, so the final count is not behind the table.
    file.CommitBlockUpdates();
    std::printf("final lines %llu first %s\n", static_cast<unsigned long long>(file.GetLineCount()),
                firstLine(file).c_str());
    file.Close();
    return 0;
}
