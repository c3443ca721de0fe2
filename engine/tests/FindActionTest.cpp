/*
 * Runs finds and counts over real files in a test folder and compares the results with values
 * worked out from the generated text. The usual path is to write and open a file, wait for its
 * line information, queue a request, wait for its finish event in the recording view, commit, and
 * then read the result slot. Tests that cancel, commit midway or watch the order of events queue
 * the request themselves, because the helper returns after the end. Results reach the slots
 * through the commit, so reading them earlier would show the previous state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "testsupport/RecordingView.h"
#include "TestFolder.h"
#include "engine/CodePages.h"
#include "engine/FilterEntry.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/WorkTuningTable.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

using namespace vuna;

namespace {

// Case matching is switched on for all expressions built here, which is why the expected messages
// carry "(match case)".
FindExpression Expression(const char16_t* text, std::int32_t type = eFindExpression_Text) {
    FindExpression e;
    e.text = text;
    e.type = type;
    e.matchCase = true;
    return e;
}

// Line i of the generated files: every 10th line holds "marker", every 7th "seven".
std::string GeneratedLine(std::int64_t i) {
    std::string s = "line " + std::to_string(i) + " some filler text";
    if (i % 10 == 0) s += " marker";
    if (i % 7 == 0) s += " seven";
    return s + "\n";
}

}  // namespace

class FindActionTest : public TestFolder {
protected:
    // The file is closed and destroyed while its folder still exists. The tuning table is shared
    // by the whole process and some tests initialise it for 24, so it is set back to the real
    // processor count for whatever test comes next.
    void TearDown() override {
        if (m_file) m_file->Close();
        m_file.reset();
        WorkTuningTable::Instance().Init(Orvik::ThreadPool::getCpuCount());
        TestFolder::TearDown();
    }
    // Writes lines 0 .. count-1 and opens the file with its line information complete.
    VirtualLineFile& Open(std::int64_t count, const std::string& name = "a.log") {
        std::string text;
        for (std::int64_t i = 0; i < count; ++i) text += GeneratedLine(i);
        return OpenText(text, name);
    }
    VirtualLineFile& OpenText(const std::string& text, const std::string& name = "a.log") {
        WriteFile(Path(name), text);
        m_file = std::make_unique<VirtualLineFile>(false, Path(name), 65536, -1, false, false);
        m_file->Open(&m_view, false, {}, true, true);
        EXPECT_TRUE(m_view.WaitForLineInfo());
        // Line numbers and positions are read after this commit; waiting for the event alone does
        // not take the updates over.
        m_file->CommitBlockUpdates();
        return *m_file;
    }
    // Runs the request to its end and commits its results.
    bool Run(const FindParameters& request) {
        // Old events go first, otherwise the wait below could be satisfied by the finish of an
        // earlier run.
        m_view.Clear();
        // A refused request queues nothing, so there would be no finish event to wait for.
        if (m_file->PrepareFind(request) != 0) return false;
        // Counts and finds report under different action types; waiting for the wrong one would
        // not be answered by this request.
        const bool done =
            m_view.WaitForFinished(request.countOnly ? eAsyncActionType_Count : eAsyncActionType_Find);
        m_file->CommitFindResults();
        return done;
    }
    // Reads slot 0, the one a request fills unless it names another. Tests that use other slots go
    // through GetFindResultSlot.
    std::vector<FindMatch> Matches() {
        std::vector<FindMatch> out;
        for (std::int64_t i = 0; i < m_file->GetFindMatchCount(); ++i) out.push_back(m_file->GetFindMatch(i));
        return out;
    }
    static std::vector<std::int64_t> Lines(const std::vector<FindMatch>& matches) {
        std::vector<std::int64_t> lines;
        for (const FindMatch& m : matches) lines.push_back(m.line);
        return lines;
    }
    // The lines that hold "marker" in a file of `count` generated lines, in file order.
    static std::vector<std::int64_t> EveryTenth(std::int64_t count) {
        std::vector<std::int64_t> lines;
        for (std::int64_t i = 0; i < count; i += 10) lines.push_back(i);
        return lines;
    }

    // Declared before the file so that it is destroyed after it: the file is given a pointer to
    // this view when it opens.
    RecordingView m_view;
    std::unique_ptr<VirtualLineFile> m_file;
};

TEST_F(FindActionTest, AStartInTheMiddleListsTheWrappedPartFirstWithFileLineNumbers) {
    const std::int64_t count = 40000;
    VirtualLineFile& file = Open(count);
    FindParameters request;
    request.maxMatches = 1'000'000;
    // Inside line 23456: the search starts with that line.
    request.startPosition = file.LineToPosition(23456) + 3;
    request.expressions.push_back(Expression(u"marker"));
    ASSERT_TRUE(Run(request));
    const std::vector<FindMatch> matches = Matches();
    EXPECT_EQ(Lines(matches), EveryTenth(count));
    const FindResultSlot* slot = file.GetFindResultSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->matchesBeforeStart, 2346) << "lines 0 .. 23450 lie before the start";
    EXPECT_EQ(slot->matchesFromStart, 1654);
    for (const FindMatch& m : matches) {
        // A match records its whole line: position is the line's start and length includes the
        // line feed, while the column says where in the line the text was found.
        ASSERT_EQ(m.position, file.LineToPosition(m.line)) << m.line;
        ASSERT_EQ(m.length, static_cast<std::int32_t>(GeneratedLine(m.line).size())) << m.line;
        ASSERT_EQ(m.column, static_cast<std::int64_t>(GeneratedLine(m.line).find("marker"))) << m.line;
    }
}

TEST_F(FindActionTest, LineNumbersAreExactWhileTheLineIndexIsStillEstimated) {
    // Lines of very different lengths, so that estimated line numbers are off.
    std::string text;
    std::vector<std::int64_t> expected;
    for (std::int64_t i = 0; i < 30000; ++i) {
        // Each third line has 0 to 199 x's and the two after it a single y, so an average line
        // length taken from one stretch is wrong for another.
        text += (i % 3 == 0 ? std::string(static_cast<std::size_t>(i % 200), 'x') : std::string("y"));
        if (i % 100 == 0) {
            text += " marker";
            expected.push_back(i);
        }
        text += "\n";
    }
    WriteFile(Path("a.log"), text);
    // No background pass: the blocks between the first and the last two stay estimated.
    m_file = std::make_unique<VirtualLineFile>(false, Path("a.log"), 65536, -1, true, false);
    m_file->Open(&m_view, false, {}, false, true);
    // Guards the premise: with a complete index the line numbers would be exact anyway and the
    // test would prove nothing.
    ASSERT_FALSE(m_file->IsAllAnalysed());
    FindParameters request;
    request.maxMatches = 1'000'000;
    // A byte offset that may fall inside a line. It makes the search wrap, so numbers before and
    // after the start both have to come out exact.
    request.startPosition = static_cast<std::int64_t>(text.size() / 2);
    request.expressions.push_back(Expression(u"marker"));
    ASSERT_TRUE(Run(request));
    EXPECT_EQ(Lines(Matches()), expected);
}

// A count asked for right after opening runs at once, before the line pass has ended; the pass
// goes on after it and ends with the exact count.
TEST_F(FindActionTest, ACountDoesNotWaitForTheLinePass) {
    const std::int64_t count = 400000;
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) text += GeneratedLine(i);
    WriteFile(Path("a.log"), text);
    // 32-byte blocks: the line pass takes a while.
    m_file = std::make_unique<VirtualLineFile>(false, Path("a.log"), 64, -1, false, false);
    m_file->Open(&m_view, false, {}, true, true);
    FindParameters request;
    request.countOnly = true;
    request.expressions.push_back(Expression(u"marker"));
    // Queued directly because Run clears the recorded events first, and with them a line pass that
    // had already finished, which is just what the check below looks for.
    ASSERT_EQ(m_file->PrepareFind(request), 0);
    ASSERT_TRUE(m_view.WaitForFinished(eAsyncActionType_Count));
    const auto events = m_view.Events();
    const auto finished = std::find_if(events.begin(), events.end(), [](const CallbackEvent& e) {
        return e.action == eAsyncActionType_Count && e.kind == eCallbackEvent_AsyncActionFinished;
    });
    ASSERT_NE(finished, events.end());
    EXPECT_EQ(finished->value, count / 10);
    EXPECT_FALSE(finished->canceled);
    // Looks at the events ahead of the count's finish. Only a complete end of the line pass counts
    // against it.
    EXPECT_TRUE(std::none_of(events.begin(), finished, [](const CallbackEvent& e) {
        return e.action == eAsyncActionType_LineInfo && e.kind == eCallbackEvent_AsyncActionFinished &&
               e.complete;
    })) << "the count waited for the line pass";
    ASSERT_TRUE(m_view.WaitForLineInfo());
    m_file->CommitBlockUpdates();
    EXPECT_EQ(m_file->GetLineCount(), static_cast<std::uint64_t>(count));
}

// A count or a filter asked for while the line pass runs does not cut the pass short: the pass
// goes on beside it and ends once, complete.
TEST_F(FindActionTest, ACountOrAFilterRunsBesideTheLinePass) {
    const std::int64_t count = 400000;
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) text += GeneratedLine(i);
    WriteFile(Path("a.log"), text);
    for (const std::int32_t action : {eAsyncActionType_Count, eAsyncActionType_Filter}) {
        SCOPED_TRACE(action);
        m_view.Clear();
        // Small blocks: the line pass takes a while (the filter's portions are as small as a block
        // below 64 KiB, so its blocks are larger).
        const std::uint32_t page = action == eAsyncActionType_Count ? 64 : 2048;
        m_file = std::make_unique<VirtualLineFile>(false, Path("a.log"), page, -1, false, false);
        m_file->Open(&m_view, false, {}, true, true);
        if (action == eAsyncActionType_Count) {
            FindParameters request;
            request.countOnly = true;
            request.expressions.push_back(Expression(u"marker"));
            ASSERT_EQ(m_file->PrepareFind(request), 0);
        } else {
            // The filter is started by its own call and has no return value checked here; its
            // finish event is awaited below in the same way as the count's.
            m_file->StartFilter({FilterEntry(u"marker", "marker", eMatchMode_Text, true)}, false, -1);
        }
        ASSERT_TRUE(m_view.WaitForFinished(action));
        ASSERT_TRUE(m_view.WaitForLineInfo());
        const auto events = m_view.Events(eAsyncActionType_LineInfo);
        const auto finished = std::count_if(events.begin(), events.end(), [](const CallbackEvent& e) {
            return e.kind == eCallbackEvent_AsyncActionFinished;
        });
        // A pass that was interrupted and started again would report a finish for both parts, so a
        // second event is as wrong as a missing one.
        EXPECT_EQ(finished, 1) << "the line pass was cut short";
        m_file->CommitBlockUpdates();
        EXPECT_EQ(m_file->GetLineCount(), static_cast<std::uint64_t>(count));
        m_file->Close();
    }
}

TEST_F(FindActionTest, ACountReportsCountEventsWithTheRequestAndTheTotal) {
    VirtualLineFile& file = Open(5000);
    FindParameters request;
    request.countOnly = true;
    request.slot = 0;
    // Bytes 1, 2, 3 and so on make all positions of the id differ, so a shortened or reordered
    // copy in the events would not compare equal.
    for (std::size_t i = 0; i < request.requestId.size(); ++i)
        request.requestId[i] = static_cast<std::uint8_t>(i + 1);
    request.expressions.push_back(Expression(u"e"));
    ASSERT_TRUE(Run(request));
    const auto events = m_view.Events(eAsyncActionType_Count);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().kind, eCallbackEvent_AsyncActionStarted);
    EXPECT_EQ(events.front().text, u"Count \"e\" (match case)");
    EXPECT_EQ(events.back().kind, eCallbackEvent_AsyncActionFinished);
    std::int64_t occurrences = 0;
    for (std::int64_t i = 0; i < 5000; ++i)
        for (char c : GeneratedLine(i)) occurrences += c == 'e' ? 1 : 0;
    EXPECT_EQ(events.back().value, occurrences);
    EXPECT_FALSE(events.back().canceled);
    for (const CallbackEvent& e : events) {
        EXPECT_EQ(e.requestId, request.requestId);
        EXPECT_EQ(e.requestNumber, 0);
        EXPECT_EQ(e.fileId, file.GetId());
    }
    // A count leaves no find events and no stored matches behind; its result is the total in the
    // slot.
    EXPECT_TRUE(m_view.Events(eAsyncActionType_Find).empty());
    EXPECT_EQ(file.GetFindMatchCount(), 0);
    EXPECT_EQ(file.GetFindResultSlot(0)->totalCount, occurrences);
}

TEST_F(FindActionTest, ABytePatternFindsItsBytesAcrossLineEnds) {
    VirtualLineFile& file = OpenText("a\n\rb\nc\nd\n\r\n\re\n");
    FindParameters request;
    request.bytePattern = true;
    // The expression is read as hexadecimal digits in either case, here the two bytes LF and CR.
    request.expressions.push_back(Expression(u"0a0D"));
    ASSERT_TRUE(Run(request));
    const std::vector<FindMatch> matches = Matches();
    // LF CR at offsets 1 (line 0), 8 (line 3) and 10 (line 4).
    EXPECT_EQ(Lines(matches), (std::vector<std::int64_t>{0, 3, 4}));
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].column, 1);
    EXPECT_EQ(matches[1].position, 7);
    EXPECT_EQ(matches[2].length, 2);
    const auto events = m_view.Events(eAsyncActionType_Find);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, eCallbackEvent_AsyncActionFinished);
    EXPECT_EQ(events.back().value, 3);
    // The same request as a count has to see the same three places, including the two that lie
    // close together at offsets 8 and 10.
    request.countOnly = true;
    ASSERT_TRUE(Run(request));
    EXPECT_EQ(file.GetFindResultSlot(0)->totalCount, 3);
}

TEST_F(FindActionTest, ABytePatternIsFoundAcrossTheReadBoundary) {
    // Lines of 64 bytes: line 163840 starts at 10 MiB, where the first read ends.
    std::string text;
    for (std::int64_t i = 0; i < 170001; ++i) {
        std::string line = (i == 163840 || i == 170000) ? "QZ" : "ab";
        // 63 characters plus the line feed give 64 bytes, and 163840 * 64 = 10485760, exactly 10
        // MiB.
        line.resize(63, '-');
        text += line + "\n";
    }
    VirtualLineFile& file = OpenText(text);
    FindParameters request;
    request.bytePattern = true;
    // LF, Q, Z: the LF is the last byte of the first read and QZ the first two bytes of the next.
    // A search that treats the reads separately would miss it.
    request.expressions.push_back(Expression(u"0a515a"));
    ASSERT_TRUE(Run(request));
    const std::vector<FindMatch> matches = Matches();
    EXPECT_EQ(Lines(matches), (std::vector<std::int64_t>{163839, 169999}));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].position, 163839 * 64);
    EXPECT_EQ(matches[0].column, 63);
    EXPECT_EQ(matches[0].length, 64);
    EXPECT_EQ(matches[1].position, file.LineToPosition(169999));
}

TEST_F(FindActionTest, TheNumberOfThreadsDoesNotChangeTheResult) {
    // Small blocks in a small ring: many chunks, merged while others are still searched.
    WorkTuningTable::Instance().Init(24);
    const std::int64_t count = 400000;
    VirtualLineFile& file = Open(count);
    const std::vector<FindExpression> expressions = {Expression(u"marker"), Expression(u"seven"),
                                                     Expression(u"[d3]0 some", eFindExpression_SimplePattern),
                                                     Expression(u"e \\d+7 s", eFindExpression_Regex)};
    for (const FindExpression& e : expressions) {
        std::vector<std::vector<std::int64_t>> results;
        std::vector<std::int64_t> totals;
        for (std::int32_t threads : {1, 3, 8}) {
            file.SetFindThreadCount(threads);
            FindParameters request;
            request.maxMatches = 10'000'000;
            request.startPosition = file.LineToPosition(count / 3);
            request.expressions.push_back(e);
            ASSERT_TRUE(Run(request));
            results.push_back(Lines(Matches()));
            // The request is reused as a count, so totals and match lists come from the same
            // expression and start.
            request.countOnly = true;
            ASSERT_TRUE(Run(request));
            totals.push_back(file.GetFindResultSlot(0)->totalCount);
        }
        // Three empty lists would be equal too, so the comparison needs at least one match to mean
        // anything.
        EXPECT_FALSE(results[0].empty()) << Orvik::toUtf8(e.text);
        EXPECT_TRUE(std::is_sorted(results[0].begin(), results[0].end())) << Orvik::toUtf8(e.text);
        EXPECT_EQ(results[0], results[1]) << Orvik::toUtf8(e.text);
        EXPECT_EQ(results[0], results[2]) << Orvik::toUtf8(e.text);
        EXPECT_EQ(totals[0], totals[1]) << Orvik::toUtf8(e.text);
        EXPECT_EQ(totals[0], totals[2]) << Orvik::toUtf8(e.text);
    }
}

TEST_F(FindActionTest, TheMatchLimitStopsHandingOutChunks) {
    WorkTuningTable::Instance().Init(24);
    VirtualLineFile& file = Open(400000);
    FindParameters request;
    request.maxMatches = 10;
    // Present on all 400000 lines, so the limit of 10 is reached almost at once while other chunks
    // may already be in work.
    request.expressions.push_back(Expression(u"line"));
    ASSERT_TRUE(Run(request));
    EXPECT_TRUE(file.MaxMatchesExceeded());
    const FindResultSlot* slot = file.GetFindResultSlot(0);
    // Exactly the first ten in file order, whatever the chunks already handed out held.
    EXPECT_EQ(Lines(slot->matches), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(slot->messages.size(), 2u);
    EXPECT_EQ(slot->messages[0], u"Search for \"line\" (match case)");
    // Compares the beginning of the message, since what follows the colon is left open.
    EXPECT_EQ(slot->messages[1].rfind(u"Search finished (max. matches exceeded): ", 0), 0u);
    // Stopping at the limit is recorded in the slot in the same way as a cancel;
    // MaxMatchesExceeded tells the two apart.
    EXPECT_EQ(slot->canceled, 1);
}

TEST_F(FindActionTest, ACancelEndsTheFindWithTheResultsMergedSoFar) {
    WorkTuningTable::Instance().Init(24);
    const std::int64_t count = 400000;
    VirtualLineFile& file = Open(count);
    FindParameters request;
    request.maxMatches = 10'000'000;
    // Backtracks over every line: slow enough to be caught running.
    request.expressions.push_back(Expression(u"l.*e.*f.*t.*(marker|zz)", eFindExpression_Regex));
    m_view.Clear();
    ASSERT_EQ(file.PrepareFind(request), 0);
    // A progress event proves that the find is under way; a stop sent earlier might meet a request
    // that has not begun.
    ASSERT_TRUE(
        m_view.WaitFor([](const CallbackEvent& e) { return e.kind == eCallbackEvent_AsyncActionProgress; }));
    file.StopFind();
    ASSERT_TRUE(m_view.WaitForFinished(eAsyncActionType_Find));
    const auto events = m_view.Events(eAsyncActionType_Find);
    // If the find had ended by itself, the list would be complete and the checks for a partial
    // result would fail for the wrong reason.
    ASSERT_TRUE(events.back().canceled) << "the find ended before the cancel";
    EXPECT_NE(events.back().text.find(u"(canceled)"), std::u16string::npos);
    file.CommitFindResults();
    const std::vector<std::int64_t> lines = Lines(Matches());
    const std::vector<std::int64_t> all = EveryTenth(count);
    EXPECT_LT(lines.size(), all.size());
    // What was merged is the start of the full result.
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), all.begin()));
    EXPECT_EQ(file.GetFindResultSlot(0)->canceled, 1);
}

// A find that stores a match on every line of a large file: many chunks merged while others are
// searched, and a list grown far beyond its first guess, still in file order, whole and exact.
TEST_F(FindActionTest, AMatchOnEveryLineComesBackWholeAndInOrderAtEveryThreadCount) {
    const std::int64_t count = 300000;
    VirtualLineFile& file = Open(count);
    for (const std::int32_t threads : {1, 3, 16}) {
        file.SetFindThreadCount(threads);
        FindParameters request;
        request.maxMatches = 10'000'000;
        request.expressions.push_back(Expression(u"line"));
        ASSERT_TRUE(Run(request)) << threads;
        // Read in place rather than through Matches(), which would copy all 300000 entries for
        // each thread count.
        const FindResultSlot* slot = file.GetFindResultSlot(0);
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(static_cast<std::int64_t>(slot->matches.size()), count) << threads;
        for (std::int64_t i = 0; i < count; ++i) {
            const FindMatch& m = slot->matches[static_cast<std::size_t>(i)];
            ASSERT_EQ(m.line, i) << threads;
            // Checked per line, because a chunk merged with a wrong offset could keep the line
            // numbers right and still shift the positions.
            ASSERT_EQ(m.position, file.LineToPosition(i)) << threads << " line " << i;
            ASSERT_EQ(m.length, static_cast<std::int32_t>(GeneratedLine(i).size()))
                << threads << " line " << i;
        }
    }
}

// The view commits while the find runs and again at its end: the end holds every match, and the
// finish event counts them, however the two commits meet the run; so does the next find.
TEST_F(FindActionTest, CommitsWhileAFindRunsLeaveItsEndComplete) {
    WorkTuningTable::Instance().Init(24);
    const std::int64_t count = 200000;
    VirtualLineFile& file = Open(count);
    const std::vector<std::int64_t> all = EveryTenth(count);
    for (const std::int64_t startLine : {std::int64_t{0}, std::int64_t{123457}, std::int64_t{0}}) {
        FindParameters request;
        request.maxMatches = 10'000'000;
        request.startPosition = file.LineToPosition(startLine);
        request.expressions.push_back(Expression(u"marker"));
        m_view.Clear();
        ASSERT_EQ(file.PrepareFind(request), 0);
        ASSERT_TRUE(m_view.WaitFor(
            [](const CallbackEvent& e) { return e.kind == eCallbackEvent_AsyncActionProgress; }));
        // Takes over whatever has been merged by now; the final commit has to complete this
        // partial list without losing or repeating matches.
        file.CommitFindResults();
        ASSERT_TRUE(m_view.WaitForFinished(eAsyncActionType_Find));
        file.CommitFindResults();
        // A further commit with nothing new must leave the finished list as it is.
        file.CommitFindResults();
        // The finish event counts all 20000 matches, including those an earlier commit had already
        // taken.
        EXPECT_EQ(m_view.Events(eAsyncActionType_Find).back().value, static_cast<std::int64_t>(all.size()))
            << startLine;
        EXPECT_EQ(Lines(Matches()), all) << startLine;
    }
}

TEST_F(FindActionTest, AFailedPreparationQueuesNothing) {
    VirtualLineFile& file = Open(100);
    FindParameters bad;
    bad.expressions.push_back(Expression(u"(unclosed", eFindExpression_Regex));
    m_view.Clear();
    // The unclosed group is refused while preparing, in the call itself, so the caller learns of
    // it without waiting for an event.
    EXPECT_EQ(file.PrepareFind(bad), -1);
    FindParameters good;
    good.expressions.push_back(Expression(u"marker"));
    ASSERT_TRUE(Run(good));
    // The queue runs in order: a queued bad find would have reported first.
    const auto events = m_view.Events(eAsyncActionType_Find);
    ASSERT_FALSE(events.empty());
    std::size_t started = 0;
    for (const CallbackEvent& e : events) started += e.kind == eCallbackEvent_AsyncActionStarted ? 1 : 0;
    // One start event for two PrepareFind calls: the good request's, as the text below confirms.
    EXPECT_EQ(started, 1u);
    EXPECT_EQ(events.front().text, u"Search for \"marker\" (match case)");
    EXPECT_EQ(file.GetFindMatchCount(), 10);
}

TEST_F(FindActionTest, CommitsFillTheirSlotAndKeepOnlyCompleteLines) {
    VirtualLineFile& file = Open(200);
    FindParameters query;
    query.slot = 3;
    query.expressions.push_back(Expression(u"seven"));
    ASSERT_TRUE(Run(query));
    // Filling slot 3 does not create the lower slots; asking for them gives null, so a caller has
    // to check the pointer.
    EXPECT_EQ(file.GetFindResultSlot(1), nullptr);
    EXPECT_EQ(file.GetFindResultSlot(2), nullptr);
    EXPECT_EQ(file.GetFindResultSlot(4), nullptr);
    FindResultSlot* slot = file.GetFindResultSlot(3);
    ASSERT_NE(slot, nullptr);
    // The multiples of 7 below 200 run from 0 to 196, which makes 196 / 7 + 1 = 29.
    EXPECT_EQ(slot->matches.size(), 29u);
    EXPECT_EQ(file.FindResultSlotById(RequestIdText(CallbackEvent::Guid{})), slot) << "a query without an id";
    // A commit without new results changes nothing.
    slot->matches.clear();
    file.CommitFindResults();
    EXPECT_TRUE(slot->matches.empty());
    EXPECT_EQ(file.GetFindMatchCount(), 0) << "slot 0 was not involved";

    FindParameters both;
    both.allInOneLine = true;
    both.expressions.push_back(Expression(u"marker"));
    both.expressions.push_back(Expression(u"seven"));
    ASSERT_TRUE(Run(both));
    std::vector<std::int64_t> expected;
    // A line holds both words when its number is a multiple of 10 and of 7: 0, 70 and 140.
    for (std::int64_t i = 0; i < 200; i += 70) expected.push_back(i);
    EXPECT_EQ(Lines(Matches()), expected);
    // The counts are kept per expression, over all lines that hold it: 20 for "marker" and 29 for
    // "seven", although just three lines match as a whole.
    EXPECT_EQ(file.GetFindResultSlot(0)->expressionCounts, (std::vector<std::int64_t>{20, 29}));
}

// Lines 0-9 give their digit once, lines 10-99 their tens digit ten times: "0" once, "1" to "9"
// eleven times each.
TEST_F(FindActionTest, ValueCountsAndTheResetOfTheRunningFind) {
    VirtualLineFile& file = Open(100);
    EXPECT_TRUE(file.GetValueCounts().empty()) << "no find yet";
    FindParameters other;
    other.slot = 1;
    other.expressions.push_back(Expression(u"seven"));
    // Fills a second slot, so that the two kinds of reset below can be told apart by whether it
    // survives.
    ASSERT_TRUE(Run(other));
    ASSERT_NE(file.GetFindResultSlot(1), nullptr);

    FindParameters request;
    request.valueType = eFindValue_Text;
    request.expressions.push_back(Expression(u"line (\\d)\\d? ", eFindExpression_Regex));
    ASSERT_TRUE(Run(request));
    const auto values = file.GetValueCounts();
    const std::map<std::u16string, std::int64_t> counts(values.begin(), values.end());
    std::map<std::u16string, std::int64_t> expected{{u"0", 1}};
    for (char16_t d = u'1'; d <= u'9'; ++d) expected[std::u16string(1, d)] = 11;
    EXPECT_EQ(counts, expected);
    // Checked on the returned list, because the map above would silently fold two entries with the
    // same text into one.
    EXPECT_EQ(values.size(), 10u) << "one entry per text";
    // The lambda limits the lock to copying the message; the running result is shared with the
    // find and is read under its lock here.
    const std::u16string startText = [&] {
        TracedLock hold(file.FindResultLock());
        return file.FindResult().messages.front();
    }();

    // With false, the running result is emptied down to its start message and marked as
    // uncommitted. GetValueCounts goes empty with it, while the 100 matches already committed to
    // slot 0 remain.
    file.ResetRunningFind(false);
    EXPECT_TRUE(file.GetValueCounts().empty());
    {
        TracedLock hold(file.FindResultLock());
        const RunningFindResult& r = file.FindResult();
        EXPECT_TRUE(r.matches.empty());
        EXPECT_TRUE(r.expressionCounts.empty());
        EXPECT_EQ(r.messages, std::vector<std::u16string>{startText});
        EXPECT_EQ(r.percent, 0);
        EXPECT_TRUE(r.uncommitted);
    }
    EXPECT_EQ(file.GetFindMatchCount(), 100) << "the committed slots stay";
    EXPECT_NE(file.GetFindResultSlot(1), nullptr);

    // With true the committed slots go as well: slot 1 disappears, while slot 0 stays as an empty
    // slot.
    file.ResetRunningFind(true);
    EXPECT_EQ(file.GetFindMatchCount(), 0);
    EXPECT_EQ(file.GetFindResultSlot(1), nullptr);
    ASSERT_NE(file.GetFindResultSlot(0), nullptr) << "slot 0 always exists";
    EXPECT_TRUE(file.GetFindResultSlot(0)->messages.empty());
    ASSERT_TRUE(Run(request)) << "a find after the reset fills slot 0 again";
    EXPECT_EQ(file.GetFindMatchCount(), 100);
}

TEST_F(FindActionTest, MatchesAreReadWithTheirValueTexts) {
    VirtualLineFile& file = Open(100);
    FindParameters request;
    request.valueType = eFindValue_Text;
    request.expressions.push_back(Expression(u"line (\\d)0 ", eFindExpression_Regex));
    ASSERT_TRUE(Run(request));
    std::u16string text = u"unchanged";
    const FindMatch third = file.GetFindMatch(2, &text);
    EXPECT_EQ(third.line, 30);
    EXPECT_EQ(text, u"3");
    EXPECT_EQ(file.GetFindResultSlot(0)->valueCounts.size(), 9u) << "lines 10 to 90";

    FindParameters plain;
    plain.expressions.push_back(Expression(u"marker"));
    ASSERT_TRUE(Run(plain));
    text = u"unchanged";
    // Without a value type the match has value -1 and the caller's string is left untouched, so a
    // reused string keeps its old content.
    EXPECT_EQ(file.GetFindMatch(0, &text).value, -1);
    EXPECT_EQ(text, u"unchanged");
    const FindMatch none = file.GetFindMatch(10, &text);
    EXPECT_EQ(none.position, 0);
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(none.timeStamp, -1);
    EXPECT_EQ(none.expression, -1);
    EXPECT_EQ(file.GetFindMatchLine(10), -1);
    EXPECT_EQ(file.GetFindMatchLine(9), 90);
}

TEST_F(FindActionTest, TextValuesOfACodePageFileAreDecodedByItsCodePage) {
    // The tables are loaded before the file selects one by name.
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    // The literal is split after \xDF because a hex escape takes in all hex digits that follow,
    // and the "e" would become part of it.
    WriteFile(Path("cp.log"),
              "Gr\xF6\xDF"
              "e=\xC4pfel\nGr\xF6\xDF"
              "e=\x80\n");
    m_file = std::make_unique<VirtualLineFile>(false, Path("cp.log"), 65536, -1, false, false);
    // Set before Open, so that the file is read with this code page from the start.
    m_file->SetCodePage(u"Western European (Windows-1252)");
    m_file->Open(&m_view, false, {}, true, true);
    ASSERT_TRUE(m_view.WaitForLineInfo());
    FindParameters request;
    request.valueType = eFindValue_Text;
    request.expressions.push_back(Expression(u"Größe=(\\S+)", eFindExpression_Regex));
    ASSERT_TRUE(Run(request));
    // The byte C4 decodes to "Ä" and 80 to "€". The second is the telling one: in Latin-1, 80 is a
    // control character.
    EXPECT_EQ(m_file->GetFindResultSlot(0)->valueTexts, (std::vector<std::u16string>{u"Äpfel", u"€"}));
}

TEST_F(FindActionTest, BookmarksToggleAndTakeInFindMatches) {
    // Lines of ten bytes: line n starts at 10 n.
    VirtualLineFile& file = OpenText("line 0000\nline 0001\nline 0002\nline 0003\nline 0004\n");
    for (std::int64_t line : {1, 2}) {
        file.SetFocusLine(line);
        file.ToggleBookmark();
    }
    file.SetFocusLine(3);
    file.ToggleBookmark();
    file.ToggleBookmark();
    ASSERT_EQ(file.GetBookmarks().size(), 2u);
    EXPECT_EQ(file.GetBookmarks()[1].position, 20);
    EXPECT_EQ(file.GetBookmarks()[1].length, 10);
    EXPECT_EQ(file.GetBookmarkLineBefore(25), 2);
    EXPECT_EQ(file.GetBookmarkLineBefore(5), 2) << "before the first: the last one";

    FindParameters request;
    request.expressions.push_back(Expression(u"00(1|3)", eFindExpression_Regex));
    ASSERT_TRUE(Run(request));
    // The cancel flag is set before the call, so the merge meets it at once. It still returns true
    // and reports 100 percent, so a caller cannot recognise a cancelled merge from these.
    std::atomic<std::uint8_t> cancel{1};
    std::int32_t percent = -1;
    EXPECT_TRUE(file.AddFindMatchesToBookmarks(&percent, &cancel));
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(file.GetBookmarks().size(), 2u) << "a cancelled merge loses no bookmark";
    cancel = 0;
    EXPECT_TRUE(file.AddFindMatchesToBookmarks(&percent, &cancel));
    const auto& marks = file.GetBookmarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].position, 10);
    EXPECT_EQ(marks[0].expression, -1) << "the bookmark wins over the match";
    EXPECT_EQ(marks[1].position, 20);
    EXPECT_EQ(marks[2].position, 30);
    EXPECT_EQ(marks[2].expression, 0);
}

TEST_F(FindActionTest, AStopDuringARunawayRegexReturnsPromptly) {
    // Every line runs the pattern into its limits: without polling inside the search a stop
    // would wait for whole chunks of such lines.
    std::string text;
    // The "-" fits neither part of the repeated group, so a try starting in the letters cannot
    // reach the Z. It fails only after going through the many ways of splitting the letters
    // between the repetitions.
    for (int i = 0; i < 20000; ++i) text += "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa aaaaaaaaaa-Z\n";
    VirtualLineFile& file = OpenText(text);
    FindParameters request;
    request.countOnly = true;
    request.expressions.push_back(Expression(u"(\\w+\\s?)*Z", eFindExpression_Regex));
    m_view.Clear();
    ASSERT_EQ(file.PrepareFind(request), 0);
    ASSERT_TRUE(
        m_view.WaitFor([](const CallbackEvent& e) { return e.kind == eCallbackEvent_AsyncActionProgress; }));
    // Well inside the search: every worker is in the middle of some line.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Times the StopFind call alone; the finish event is waited for afterwards, outside the bound.
    const auto before = std::chrono::steady_clock::now();
    file.StopFind();
    const auto waited = std::chrono::steady_clock::now() - before;
    // The whole count takes many seconds; the bound leaves room for a loaded sanitizer build.
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    ASSERT_TRUE(m_view.WaitForFinished(eAsyncActionType_Count));
    EXPECT_TRUE(m_view.Events(eAsyncActionType_Count).back().canceled) << "the count ended before the stop";
}

TEST_F(FindActionTest, LinesCutShortAreCountedAndTheSearchGoesOn) {
    // The middle line runs (x+x+)+y into its limits; "ok" lines on both sides of it are found.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "ok\n";
    // The z between the x's and the y makes the nested repetition fail, after trying the huge
    // number of ways to divide 40 x's.
    text += std::string(40, 'x') + "zy\n";
    for (int i = 0; i < 2000; ++i) text += "ok\n";
    VirtualLineFile& file = OpenText(text);
    // Finds and counts are both checked, since the one keeps matches and the other a total: 2000 +
    // 2000 = 4000 either way.
    for (const bool count : {false, true}) {
        FindParameters request;
        request.countOnly = count;
        request.maxMatches = 100000;
        request.expressions.push_back(Expression(u"(x+x+)+y|ok", eFindExpression_Regex));
        ASSERT_TRUE(Run(request));
        const FindResultSlot* slot = file.GetFindResultSlot(0);
        EXPECT_EQ(count ? slot->totalCount : static_cast<std::int64_t>(slot->matches.size()), 4000) << count;
        // The line given up on is counted once in the slot and in the finish event, and the search
        // is not marked as canceled for it.
        EXPECT_EQ(slot->cutLines, 1) << count;
        const CallbackEvent finished =
            m_view.Events(count ? eAsyncActionType_Count : eAsyncActionType_Find).back();
        EXPECT_FALSE(finished.canceled);
        EXPECT_EQ(finished.cutLines, 1);
        // 18 is the length of the expected ending; both have to change together.
        EXPECT_EQ(finished.text.substr(finished.text.size() - 18), u", 1 line cut short");
    }
}

TEST_F(FindActionTest, GetLineCarriesTheLinesMatchAndBookmark) {
    VirtualLineFile& file = Open(40);
    FindParameters request;
    request.expressions.push_back(Expression(u"marker"));
    request.expressions.push_back(Expression(u"seven"));
    ASSERT_TRUE(Run(request));
    file.SetFocusLine(3);
    file.ToggleBookmark();
    struct Case {
        std::int64_t line;
        bool match;
        std::int32_t pattern;
        bool bookmark;
    };
    // Line 0 holds both: the last expression on the line names it.
    const Case cases[] = {{0, true, 1, false},  {3, false, -1, true},   {7, true, 1, false},
                          {10, true, 0, false}, {11, false, -1, false}, {39, false, -1, false}};
    for (const Case& c : cases) {
        const LineRecord* r = file.GetLine(c.line, false);
        ASSERT_NE(r, nullptr) << c.line;
        EXPECT_EQ(r->findMatch, c.match) << c.line;
        EXPECT_EQ(r->pattern, c.pattern) << c.line;
        EXPECT_EQ(r->bookmarked, c.bookmark) << c.line;
    }
    // A new find that matches nothing clears the marks on the next read.
    FindParameters none;
    none.expressions.push_back(Expression(u"nowhere"));
    ASSERT_TRUE(Run(none));
    EXPECT_FALSE(file.GetLine(10, false)->findMatch);
    // Bookmarks are kept apart from find results, so the new find does not remove this one.
    EXPECT_TRUE(file.GetLine(3, false)->bookmarked);
}
