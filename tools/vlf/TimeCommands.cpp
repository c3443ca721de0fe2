// Time subcommands: the time stamps of a file's lines, and the delta-time search and collection.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "testsupport/RecordingView.h"
#include "engine/LineDisplayText.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

constexpr std::uint32_t kPage = 262144;

// Keeps the events of the time actions and wakes the command when one has finished.
// The events of one delta-time action, as the view would show them.
void printEvents(const std::vector<CallbackEvent>& events) {
    // Events come out in recorded order; kinds other than these three are skipped.
    for (const auto& e : events) {
        if (e.kind == eCallbackEvent_AsyncActionStarted)
            std::printf("started: %s\n", Orvik::toUtf8(e.text).c_str());
        else if (e.kind == eCallbackEvent_AsyncActionProgress)
            std::printf("progress: %u%% %lld\n", e.percent, static_cast<long long>(e.value));
        else if (e.kind == eCallbackEvent_AsyncActionFinished)
            std::printf("finished: %s (value %lld, canceled %d)\n", Orvik::toUtf8(e.text).c_str(),
                        static_cast<long long>(e.value), e.canceled ? 1 : 0);
    }
}

// Opens FILE (the first argument) with the pattern of --pattern as the only candidate; null with
// the exit code in code when that fails.
std::unique_ptr<VirtualLineFile> openWithPattern(const char* command, Args& args,
                                                 VirtualLineFileCallback* view, int& code) {
    // Preset for wrong usage and changed to 1 only when opening fails. It is still 2 on success,
    // so callers must go by the pointer and not by the code.
    code = 2;
    std::string pattern;
    if (!takeOption(args, "--pattern", pattern) || args.empty()) {
        std::fprintf(stderr, "vlf %s: FILE --pattern P required\n", command);
        return nullptr;
    }
    auto file = std::make_unique<VirtualLineFile>(driverSettings(kPage, -1), args[0]);
    // With the file name gone, whatever is left in args is unexpected, which is how both callers
    // find stray arguments.
    args.erase(args.begin());
    OpenOptions options = withoutChangeChecks(false);
    options.timePatterns = {Orvik::fromUtf8(pattern)};
    if (!sourceOpened(command, *file, file->Open(view, options))) {
        code = 1;
        return nullptr;
    }
    return file;
}

}  // namespace

int cmdTimestamps(const Args& argsIn) {
    Args args = argsIn;
    int code = 2;
    auto file = openWithPattern("timestamps", args, nullptr, code);
    // With a null file the message has already been printed, so only the code is passed on; with a
    // file, the leftover argument is named here.
    if (!file || !args.empty()) {
        if (file) std::fprintf(stderr, "vlf timestamps: unexpected '%s'\n", args[0].c_str());
        return file ? 2 : code;
    }
    // The line table must be built and committed before the pattern and the line count are read.
    file->BuildLineInfo();
    file->CommitBlockUpdates();
    std::printf("pattern: %s\n", Orvik::toUtf8(file->GetTimePattern()).c_str());
    const auto count = static_cast<std::int64_t>(file->GetLineCount());
    std::u16string text;
    for (std::int64_t n = 0; n < count; ++n) {
        const LineRecord* r = file->GetLine(n, false);
        // A line that cannot be had ends the list early, but the last time stamp is still printed.
        if (r == nullptr) break;
        GetLineDisplayText(*r, text, 0);
        std::printf("%lld %lld %s\n", static_cast<long long>(n), static_cast<long long>(r->time),
                    Orvik::toUtf8(text).c_str());
    }
    std::printf("last: %lld\n", static_cast<long long>(file->GetLastTimestamp()));
    return 0;
}

int cmdDeltas(const Args& argsIn) {
    Args args = argsIn;
    long long minimum = -1, maximum = -1, limit = 0, block = 0;
    std::string value;
    // True when the option is absent, which keeps the default, or when its number parses. Only a
    // bad number gives false.
    auto number = [&](const char* name, long long& target) {
        return !takeOption(args, name, value) || parseNumber(value, target);
    };
    const bool ok = number("--min", minimum) && number("--max", maximum) && number("--limit", limit) &&
                    number("--block", block) && block >= 0;
    const bool collect = takeFlag(args, "--collect");
    // Declared before the file, so it is destroyed after it: the file has a pointer to this view
    // and reports to it.
    RecordingView view;
    int code = 2;
    auto file = ok ? openWithPattern("deltas", args, &view, code) : nullptr;
    // Code 1 can only come from a failed open, which has been reported. The other failures share
    // the usage text below.
    if (!file && code == 1) return 1;
    if (!file || !args.empty()) {
        std::fputs(
            "usage: vlf deltas FILE --pattern P [--min US] [--max US] [--limit N] [--collect] [--block B]\n",
            stderr);
        return 2;
    }
    if (!file->HasTimePattern()) {
        std::fputs("vlf deltas: no time stamps of the pattern in the file\n", stderr);
        return 1;
    }
    // A block size of 0 keeps the file's own plan. The plan has to be set before the action is
    // started.
    if (block > 0) file->SetTimePassPlan(TimePassPlan{static_cast<std::uint64_t>(block), 0, 0, 2});
    if (collect)
        file->StartDeltaTimeCollection();
    else
        file->StartDeltaTimeSearch(minimum, maximum, limit);
    // Must name the action started above, because both the wait and the printed events are
    // selected by it.
    const std::int32_t action =
        collect ? eAsyncActionType_CollectDeltaTimes : eAsyncActionType_DeltaTimeSearch;
    CallbackEvent finished;
    // The action runs in the background, so results may be read only after its end was seen. Ten
    // minutes without it is a failure.
    if (!view.WaitFinished(action, std::chrono::steady_clock::now() + std::chrono::minutes(10), finished)) {
        std::fputs("vlf deltas: no end\n", stderr);
        return 1;
    }
    if (collect) {
        for (std::int64_t d : file->CopyDeltaTable()) std::printf("delta %lld\n", static_cast<long long>(d));
    } else {
        // The lock is held for the whole loop, as the matches are read in place and not copied.
        TracedLock hold(file->FindResultLock());
        for (const FindMatch& m : file->FindResult().matches)
            std::printf("match line %lld position %lld delta %lld length %d time %lld expression %d\n",
                        static_cast<long long>(m.line), static_cast<long long>(m.position),
                        static_cast<long long>(m.column), m.length, static_cast<long long>(m.timeStamp),
                        m.expression);
    }
    // Printed from the recording after the results, so the events appear last although they
    // happened earlier.
    printEvents(view.EventsOf(action));
    return 0;
}
