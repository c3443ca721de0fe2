// The find subcommand: a find request through a line file's action thread, as a view runs it.

#include <chrono>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "testsupport/RecordingView.h"
#include "engine/CodePages.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

using Clock = std::chrono::steady_clock;

// An option that is not given counts as success and leaves value as the caller set it, so the
// defaults in cmdFind stand. False means the text was no number or lay under low; the message is
// out by then and the caller only has to return its exit code.
bool takeNumber(Args& args, const char* name, long long& value, long long low) {
    std::string text;
    if (!takeOption(args, name, text)) return true;
    if (parseNumber(text, value) && value >= low) return true;
    std::fprintf(stderr, "vlf find: bad %s '%s'\n", name, text.c_str());
    return false;
}

// An unknown name gives -1. cmdFind turns that into the usage text before a file is opened, so the
// later call that fills the request can't meet it.
std::int32_t valueType(const std::string& name) {
    if (name == "text") return eFindValue_Text;
    if (name == "dec") return eFindValue_Decimal;
    if (name == "hex") return eFindValue_Hex;
    if (name == "float") return eFindValue_Float;
    return -1;
}

// The text comes last, so spaces in it can't shift the fields before it, and " canceled" shows up
// only on canceled events.
void printEvent(const CallbackEvent& e) {
    std::printf("event %s %s %u %lld%s ", CallbackEventName(e.kind), AsyncActionTypeName(e.action),
                static_cast<unsigned>(e.percent), static_cast<long long>(e.value),
                e.canceled ? " canceled" : "");
    printUtf16(e.text);
    std::fputs("\n", stdout);
}

}  // namespace

int cmdFind(const Args& argsIn) {
    Args args = argsIn;
    std::int32_t type = eFindExpression_Text;
    // The order of these tests decides, not the order on the command line: given both --regex and
    // --simple, the type ends up as the simple pattern.
    if (takeFlag(args, "--regex")) type = eFindExpression_Regex;
    if (takeFlag(args, "--wild")) type = eFindExpression_Wildcards;
    if (takeFlag(args, "--simple")) type = eFindExpression_SimplePattern;
    const bool bytes = takeFlag(args, "--bytes");
    const bool ignoreCase = takeFlag(args, "--ignore-case");
    const bool words = takeFlag(args, "--words");
    const bool countOnly = takeFlag(args, "--count");
    const bool oneLine = takeFlag(args, "--one-line");
    long long start = 0;
    long long maxMatches = 1000;
    long long skip = 0;
    // Zero stands for "not given", as takeNumber accepts nothing under 1 here; the file then keeps
    // its own thread count.
    long long threads = 0;
    std::string value;
    std::string codePage;
    const bool useCodePage = takeOption(args, "--codepage", codePage);
    if (useCodePage) loadPages(args);
    const bool haveValue = takeOption(args, "--value", value);
    if (!takeNumber(args, "--start", start, 0) || !takeNumber(args, "--max", maxMatches, 1) ||
        !takeNumber(args, "--skip", skip, 0) || !takeNumber(args, "--threads", threads, 1))
        return 2;
    // Two arguments are the least that can be left once the options are taken: the file and one
    // expression.
    if (args.size() < 2 || (haveValue && valueType(value) < 0) || threads > 64) {
        std::fputs(
            "usage: vlf find FILE [--regex|--wild|--simple|--bytes] [--ignore-case] [--words] [--count]\n"
            "       [--start POS] [--max N] [--skip N] [--threads N] [--value text|dec|hex|float]\n"
            "       [--one-line] [--codepage NAME [--dir DIR]] EXPR...\n",
            stderr);
        return 2;
    }

    // Declared ahead of the file, which is handed a pointer to it in Open, so the view is
    // destroyed after the file.
    RecordingView view;
    VirtualLineFile file(driverSettings(262144, 250, false), args[0]);
    if (useCodePage) file.SetCodePage(Orvik::fromUtf8(codePage));
    // A count needs no line numbers: no line pass runs beside it, as its result would be dropped
    // at the exit.
    if (!sourceOpened("find", file, file.Open(&view, withoutChangeChecks(!countOnly)))) return 1;
    if (threads > 0) file.SetFindThreadCount(static_cast<std::int32_t>(threads));

    // Exact line numbers: the find starts once the line information is complete. A count has
    // none and starts at once.
    const auto deadline = Clock::now() + std::chrono::minutes(30);
    // A file that is fully analysed after opening skips the wait.
    bool indexed = countOnly || file.IsAllAnalysed();
    while (!indexed && Clock::now() < deadline) {
        // The short limit on each Take brings the loop back to its deadline test when no events
        // come in.
        const RecordingView::Batch batch = view.Take(Clock::now() + std::chrono::milliseconds(500));
        // Only a line pass that ended complete counts; one that finished without it leaves the
        // loop waiting.
        for (const CallbackEvent& e : batch.events)
            if (e.kind == eCallbackEvent_AsyncActionFinished && e.action == eAsyncActionType_LineInfo &&
                e.complete)
                indexed = true;
        if (batch.linesAdded) file.CommitBlockUpdates();
    }
    // Picks up what came after the last commit in the loop, and covers the case where the loop
    // never ran.
    file.CommitBlockUpdates();

    FindParameters request;
    request.startPosition = start;
    request.maxMatches = maxMatches;
    request.skipCount = skip;
    request.valueType = haveValue ? valueType(value) : eFindValue_None;
    request.countOnly = countOnly;
    request.bytePattern = bytes;
    request.allInOneLine = oneLine;
    // Starts at 1, as args[0] is the file. Every expression gets the same type, case and
    // whole-word settings.
    for (std::size_t i = 1; i < args.size(); ++i) {
        FindExpression e;
        e.text = Orvik::fromUtf8(args[i]);
        e.type = type;
        e.matchCase = !ignoreCase;
        e.wholeWords = words;
        request.expressions.push_back(std::move(e));
    }
    // There is no separate start call: after a zero return the loop below just waits for the
    // events of the search.
    if (file.PrepareFind(request) != 0) {
        std::fprintf(stderr, "vlf find: an expression does not compile\n");
        file.Close();
        return 1;
    }
    // A count reports under its own action type. With the wrong one here, the loop would skip the
    // finishing event and run to the deadline.
    const std::int32_t action = countOnly ? eAsyncActionType_Count : eAsyncActionType_Find;
    bool finished = false;
    while (!finished && Clock::now() < deadline) {
        const RecordingView::Batch batch = view.Take(Clock::now() + std::chrono::milliseconds(500));
        for (const CallbackEvent& e : batch.events) {
            if (e.action != action) continue;
            printEvent(e);
            file.CommitFindResults();
            // The rest of the batch is still printed, since the flag is only tested once the batch
            // is done.
            if (e.kind == eCallbackEvent_AsyncActionFinished) finished = true;
        }
        if (batch.linesAdded) file.CommitBlockUpdates();
    }
    // The slot and the match count are read after this last commit, also when the loop ended at
    // the deadline.
    file.CommitFindResults();
    const FindResultSlot* slot = file.GetFindResultSlot(0);
    const std::int64_t count = file.GetFindMatchCount();
    for (std::int64_t i = 0; i < count; ++i) {
        std::u16string text;
        const FindMatch m = file.GetFindMatch(i, &text);
        std::printf("match %lld %lld %lld ", static_cast<long long>(m.line),
                    static_cast<long long>(m.position), static_cast<long long>(m.column));
        // A text value is printed only if there is one; an empty text falls back to the number, so
        // the field is never left blank.
        if (request.valueType == eFindValue_Text && !text.empty())
            printUtf16(text);
        else
            std::printf("%lld", static_cast<long long>(m.value));
        std::printf(" %d %d\n", m.length, static_cast<int>(m.expression));
    }
    std::printf("matches %lld\n", static_cast<long long>(count));
    if (slot != nullptr) {
        std::printf("total %lld\n", static_cast<long long>(slot->totalCount));
        std::printf("cut %lld\n", static_cast<long long>(slot->cutLines));
        std::printf("before-start %lld\n", static_cast<long long>(slot->matchesBeforeStart));
        for (const std::u16string& message : slot->messages) {
            std::fputs("message ", stdout);
            printUtf16(message);
            std::fputs("\n", stdout);
        }
    }
    file.Close();
    // The exit code tells whether the search finished, not whether it matched: a finished search
    // with no match gives 0.
    return finished ? 0 : 1;
}
