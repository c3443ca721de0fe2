/*
 * Checks the speed test from its parts up to a real run: the generated file, the search over
 * threads, size, blocks and divider, the ranking file, and the worker thread. The search is driven
 * by a scripted finder that returns invented times, so the exact number of measurements and the
 * combinations tried can be asserted. The engine tests use the real finds and therefore assert
 * only bounds and end states. Both kinds write into the one WorkTuningTable of the process, which
 * their fixtures initialise again after each test. A search needs Prepare and SetFindType first,
 * and a started worker is joined before the rows and the stop flag it uses go away.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "findspeed/PerfTest.h"
#include "findspeed/PerfTestEngineFinder.h"
#include "findspeed/PerfTestFile.h"
#include "engine/VirtualLineFile.h"
#include "engine/WorkTuningTable.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

namespace vuna {
namespace {

// A private folder per test, removed with its files.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/vuna_perftest_XXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~TempFolder() {
        // An empty path means that no folder was created, and then there is nothing to remove.
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Binary mode keeps the byte count exact for the size checks. A file that cannot be opened reads
// as an empty string, so a missing file shows up in the caller's comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line feed, and a final line feed adds no empty last line, so the count
    // equals the number of terminated lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Whole lines only, the fewest that reach the size; every line the fixed 78 bytes.
TEST(PerfTestFile, WholeLinesReachTheSize) {
    TempFolder folder;
    struct Case {
        std::uint64_t size;
        std::size_t lines;
    };
    // The sizes sit on both sides of a line boundary: 78 bytes fit one line, 79 need a second. For
    // 10'485'760 bytes, 134'432 lines give 10'485'696, which is 64 short, so one more line is
    // needed.
    const Case cases[] = {{0, 0}, {1, 1}, {78, 1}, {79, 2}, {156, 2}, {157, 3}, {10'485'760, 134'433}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = folder.File("t.txt");
        ASSERT_TRUE(WritePerfTestFile(path, c.size, {2026, 3, 4, 5, 6, 7, 8}));
        const std::string text = ReadText(path);
        EXPECT_EQ(text.size(), c.lines * kPerfTestLineLength);
        if (c.lines > 0) {
            EXPECT_EQ(text.substr(0, kPerfTestLineLength),
                      "2026-03-04 05:06:07.008 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz\n");
        }
    }
}

// The stamp moves on by a millisecond per line with the carries of a calendar of 30-day months.
TEST(PerfTestFile, StampCarries) {
    struct Case {
        PerfTestStamp start;
        int steps;
        const char* expected;
    };
    // Each row tests one carry further up, from milliseconds to the year. February 30 is a valid
    // day here and is followed by March 1, while January 29 must still reach January 30 before the
    // month changes.
    const Case cases[] = {
        {{2026, 1, 1, 0, 0, 0, 0}, 1000, "2026-01-01 00:00:01.000"},
        {{2026, 1, 1, 0, 0, 0, 999}, 1, "2026-01-01 00:00:01.000"},
        {{2026, 1, 1, 0, 59, 59, 999}, 1, "2026-01-01 01:00:00.000"},
        {{2026, 1, 1, 23, 59, 59, 999}, 1, "2026-01-02 00:00:00.000"},
        {{2026, 2, 30, 23, 59, 59, 999}, 1, "2026-03-01 00:00:00.000"},
        {{2026, 1, 29, 23, 59, 59, 999}, 1, "2026-01-30 00:00:00.000"},
        {{2026, 12, 30, 23, 59, 59, 999}, 1, "2027-01-01 00:00:00.000"},
    };
    for (const Case& c : cases) {
        PerfTestStamp stamp = c.start;
        for (int i = 0; i < c.steps; ++i) stamp.Advance();
        // The first 23 characters are the date, a blank and the time with its milliseconds.
        EXPECT_EQ(PerfTestLine(stamp).substr(0, 23), c.expected);
    }
    // The file's lines follow the same stamps: line 1000 is a second after line 0.
    TempFolder folder;
    const std::string path = folder.File("s.txt");
    ASSERT_TRUE(WritePerfTestFile(path, 1001 * kPerfTestLineLength, {2026, 1, 1, 0, 59, 59, 500}));
    const std::vector<std::string> lines = Lines(ReadText(path));
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[499].substr(0, 23), "2026-01-01 00:59:59.999");
    EXPECT_EQ(lines[500].substr(0, 23), "2026-01-01 01:00:00.000");
    EXPECT_EQ(lines[1000].substr(0, 23), "2026-01-01 01:00:00.500");
}

TEST(PerfTestFile, CreatedInTheTemporaryFolder) {
    const std::u16string path = CreatePerfTestFile(157);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.substr(0, FileSystem::getTempFolder().size()), FileSystem::getTempFolder());
    EXPECT_EQ(path.substr(path.size() - 4), u".txt");
    // 157 bytes are one more than two lines hold, so three lines or 234 bytes are written.
    EXPECT_EQ(ReadText(Orvik::toUtf8(path)).size(), 3 * kPerfTestLineLength);
    // This file lies outside any TempFolder, so the test has to remove it itself.
    EXPECT_TRUE(FileSystem::removeFile(path));
}

// Elapsed times from a script; each call also notes what the runner had set up for it.
class ScriptedFinder : public PerfTestFinder {
public:
    struct Call {
        std::int32_t iteration;
        WorkTuning tuning;
    };
    // Returns the elapsed seconds for a call. Calls count from 1, because Measure records the call
    // before it asks the script.
    std::function<double(std::size_t call)> script;
    std::int64_t bytes = 100 * 1048576;
    std::int32_t findType = 1;
    // The row whose iteration counter is noted with each call; while it is null, iteration 0 is
    // noted.
    PerfTestResult* row = nullptr;
    std::vector<Call> calls;

    bool Open(const std::u16string&) override { return true; }
    std::int64_t FileBytes() override { return bytes; }
    double Measure(const FindParameters&) override {
        // The tuning is read back from the shared table, as a real find would get it, so the tests
        // see what the search had put there at that moment. A script that sets the stop flag runs
        // after this and cannot alter the record.
        calls.push_back({row ? row->iteration.load() : 0, WorkTuningTable::Instance().Get(findType)});
        return script(calls.size());
    }
    void Close() override {}
    // Measurements by iteration.
    std::map<std::int32_t, int> PerIteration() const {
        std::map<std::int32_t, int> count;
        for (const Call& c : calls) ++count[c.iteration];
        return count;
    }
};

// Sets up a search for find type 1 with up to 8 threads, whose results go to rows[0] and whose
// ranking goes to a private folder. No worker is involved: the tests call OptimizeFindType on
// their own thread, so plain variables in the scripts need no locking.
class PerfTestRunner : public ::testing::Test {
protected:
    void SetUp() override {
        test.SetRankingFolder(Orvik::fromUtf8(folder.path));
        test.Prepare(rows, &stop, 8);
        test.SetFindType(1);
        finder.row = &rows[0];
    }
    // The table outlives the fixture, so without this the last combination tried would leak into
    // the next test.
    void TearDown() override { WorkTuningTable::Instance().Init(Orvik::ThreadPool::getCpuCount()); }
    std::string RankingFile() const { return folder.File("topten_1.txt"); }

    // Members are destroyed in reverse order: the finder and the test go before the rows and the
    // flag they point to, and the folder goes last.
    TempFolder folder;
    PerfTestResult rows[PerfTest::kFindTypes];
    std::atomic<bool> stop{false};
    PerfTest test;
    ScriptedFinder finder;
};

// Every combination equally fast: the first is the best (threads 2, size 2, blocks 2, divider 1),
// the search stays next to it, and the 100th iteration without improvement ends it.
TEST_F(PerfTestRunner, FirstBestThenNeighboursUntilOneHundredWithoutImprovement) {
    // The finder reports 100 MB, so one second per find gives the 100.0 MB/sec expected below.
    finder.script = [](std::size_t) { return 1.0; };
    test.OptimizeFindType(finder);
    EXPECT_EQ(rows[0].best.Load(), (PerfTestValues{2, 2, 2, 1}));
    EXPECT_DOUBLE_EQ(rows[0].bestSpeed.load(), 100.0);
    EXPECT_EQ(rows[0].iteration.load(), 101);
    ASSERT_FALSE(finder.calls.empty());
    EXPECT_EQ(finder.calls.front().tuning, (WorkTuning{2, 2, 2, 1}));
    // A best at index 0 leaves the bounds 0 and 1, as in NarrowToCurrent, so each parameter may
    // only take its smallest value or the next one.
    for (const ScriptedFinder::Call& c : finder.calls) {
        EXPECT_GE(c.tuning.blocks, 2);
        EXPECT_LE(c.tuning.blocks, 3);
        EXPECT_GE(c.tuning.size, 2);
        EXPECT_LE(c.tuning.size, 3);
        EXPECT_GE(c.tuning.threads, 2);
        EXPECT_LE(c.tuning.threads, 3);
        EXPECT_GE(c.tuning.divider, 1);
        EXPECT_LE(c.tuning.divider, 2);
    }
    // The first iteration is measured once; the hundred after it ten times each.
    EXPECT_EQ(finder.calls.size(), 1u + 100u * 10u);
}

// The second iteration's measurements by the 5 % and 20 % rules (the best is 1.0 from the
// first); a stop requested during it ends the search after it.
TEST_F(PerfTestRunner, MeasurementCountsAndStopAfterTheIteration) {
    struct Case {
        const char* name;
        std::vector<double> times;
        int measured;
    };
    // The times are those of the second iteration, compared with a best of 1.0. Three times 1.1
    // ends it after the third, since all were over 5 % slower. A single 1.0 among them breaks that
    // rule, and the iteration goes on to ten unless a time over 1.2 comes up.
    const Case cases[] = {
        {"more than 20 % slower", {1.3}, 1},
        {"three times 5-20 % slower", {1.1, 1.1, 1.1}, 3},
        {"slower by more than 5 % twice, then 20 %", {1.1, 1.1, 1.3}, 3},
        {"within 5 %", {1.0, 1.02, 0.99, 1.04, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 10},
        {"not all 5 % slower", {1.1, 1.0, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1}, 10},
        {"within 20 %, one then more than 20 %", {1.1, 1.0, 1.5}, 3},
        {"the first faster than the best", {0.5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture object, so the table, the counter, the flag and the recorded
        // calls are put back by hand before each case.
        PerfTestRunner::TearDown();
        rows[0].iteration = 0;
        stop = false;
        finder.calls.clear();
        test.Prepare(rows, &stop, 8);
        test.SetFindType(1);
        finder.script = [&](std::size_t call) {
            // The first iteration takes exactly one measurement, so call 2 opens the second
            // iteration and reads times[0].
            if (call == 1) return 1.0;
            // Set during the first measurement of the iteration. The cases that expect ten
            // measurements thereby also show that a stop does not cut an iteration short.
            stop = true;
            // Past the end of the list the script answers 1.0, so a surplus measurement shows up
            // as a wrong count instead of an invalid read.
            return call - 2 < c.times.size() ? c.times[call - 2] : 1.0;
        };
        test.OptimizeFindType(finder);
        const std::map<std::int32_t, int> counts = finder.PerIteration();
        EXPECT_EQ(counts.size(), 2u) << "the stop ends the search after the second iteration";
        EXPECT_EQ(counts.at(2), c.measured);
        EXPECT_EQ(rows[0].iteration.load(), 2);
    }
}

// A first measurement faster than the best is not recorded as visited: the next iteration
// measures the same combination again.
TEST_F(PerfTestRunner, AFasterFirstMeasurementIsMeasuredAgain) {
    finder.script = [&](std::size_t call) {
        if (call == 3) stop = true;
        // 0.5 beats the best and ends iteration 2 after one measurement. 0.8 ends iteration 3 just
        // as early, being faster than 1.0 but 60 % slower than 0.5, so exactly three calls result.
        return call == 1 ? 1.0 : call == 2 ? 0.5 : 0.8;
    };
    test.OptimizeFindType(finder);
    ASSERT_EQ(finder.calls.size(), 3u);
    EXPECT_EQ(finder.calls[1].tuning, finder.calls[2].tuning);
    EXPECT_EQ(finder.calls[2].iteration, 3);
}

// With 50 entries a measurement slower than all changes nothing and writes no file; a faster one
// replaces the first slower entry in list order, which need not be the slowest.
TEST_F(PerfTestRunner, RankingOfFiftyEntries) {
    // Calls 1 to 50 fill the list, with 1.0 s and then 1.302 s to 1.350 s. Call 51 is slower than
    // all of them, call 52 is faster than all but the first, and call 53 is slow again and stops
    // the search.
    finder.script = [&](std::size_t call) {
        if (call == 1) return 1.0;
        // Each more than 20 % slower: one measurement per iteration.
        if (call <= 50) return 1.3 + double(call) * 0.001;
        // The measurement of call 50 has been ranked by now and its file written. Removing the
        // file makes the next write visible, because the file can only come back if a later
        // measurement causes one.
        if (call == 51) {
            EXPECT_TRUE(Exists(RankingFile()));
            ::unlink(RankingFile().c_str());
            return 100.0;
        }
        if (call == 52) {
            EXPECT_FALSE(Exists(RankingFile())) << "a slower measurement writes no file";
            // 1.25 s is 25 % slower than the best, so this iteration also ends after one
            // measurement. It ranks as 80 MB/sec, which puts it second.
            return 1.25;
        }
        stop = true;
        return 100.0;
    };
    test.OptimizeFindType(finder);
    ASSERT_EQ(finder.calls.size(), 53u);
    const std::vector<std::string> lines = Lines(ReadText(RankingFile()));
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_NE(lines[0].find("100.00 MB/sec"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" 80.00 MB/sec"), std::string::npos) << lines[1];
    // 1.302 s (the first slower entry after sorting) went; 1.350 s, the slowest, stayed.
    EXPECT_EQ(ReadText(RankingFile()).find("76.80 MB/sec"), std::string::npos);
    // 100 MB in 1.350 s are 74.07 MB/sec. Had the slowest entry been replaced, this line would be
    // missing and 76.80 would still be there.
    EXPECT_NE(lines[49].find("74.07 MB/sec"), std::string::npos) << lines[49];
    // Threads, size, blocks and divider of the first combination.
    EXPECT_EQ(lines[0].substr(0, 12), " 2  2  2  1 ");
    struct stat st {};
    ASSERT_EQ(::stat(RankingFile().c_str(), &st), 0);
    // The file was deleted during call 51, so these are the permission bits it was created with:
    // read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A link planted in place of the ranking file is not followed.
TEST_F(PerfTestRunner, RankingFileNeverFollowsALink) {
    const std::string target = folder.File("victim");
    { std::ofstream(target) << "keep"; }
    // The link stands at the ranking file's path before the search starts, so the first write
    // meets it.
    ASSERT_EQ(::symlink(target.c_str(), RankingFile().c_str()), 0);
    finder.script = [&](std::size_t) {
        stop = true;
        return 1.0;
    };
    test.OptimizeFindType(finder);
    // Writing through the link would have changed this text.
    EXPECT_EQ(ReadText(target), "keep");
}

// A find that cannot run ends the find type at once; an elapsed time of 0 divides nothing.
TEST_F(PerfTestRunner, FailedAndZeroMeasurements) {
    // A negative time reports a find that could not run. The time of 0 in call 1 does not end the
    // search, which is why a second call is expected.
    finder.script = [](std::size_t call) { return call == 1 ? 0.0 : -1.0; };
    test.OptimizeFindType(finder);
    EXPECT_EQ(finder.calls.size(), 2u);
    EXPECT_EQ(rows[0].bestSpeed.load(), 0.0);
    EXPECT_EQ(rows[0].lastSpeed.load(), 0.0);
    finder.calls.clear();
    // With no bytes to search, the run has to end before the first Measure.
    finder.bytes = 0;
    test.OptimizeFindType(finder);
    EXPECT_TRUE(finder.calls.empty()) << "an empty file measures nothing";
}

// Every run starts from the same seed: the same times give the same combinations.
TEST_F(PerfTestRunner, EveryStartTakesTheSameSteps) {
    const auto run = [&] {
        finder.calls.clear();
        test.Prepare(rows, &stop, 8);
        test.SetFindType(1);
        // The times depend only on the call number and lie between 1.00 and 1.06, so any
        // difference between the two runs must come from the search itself.
        finder.script = [](std::size_t call) { return 1.0 + double(call % 7) * 0.01; };
        test.OptimizeFindType(finder);
        std::vector<WorkTuning> tried;
        for (const ScriptedFinder::Call& c : finder.calls) tried.push_back(c.tuning);
        return tried;
    };
    const std::vector<WorkTuning> first = run();
    EXPECT_EQ(run(), first);
    // Two runs that ended at once would also be equal, so this makes sure that a long sequence was
    // compared.
    EXPECT_GT(first.size(), 100u);
}

TEST(PerfTestParameter, StepStaysInTheAllowedRange) {
    PerfTestParameter p;
    // The values 2 to 9 have the indices 0 to 7. The cases below and the fields of the parameter
    // are indices, not values.
    p.SetRange(2, 9);
    struct Case {
        std::int32_t current, lowest, highest;
        std::uint32_t r;
        std::int32_t after;
    };
    // The columns are current, lowest, highest, r and the index expected. In {3, 0, 7, 5, 4}, 5 %
    // 3 is 2, which moves 3 up to 4. In {4, 4, 4, 0, 4} the step down to 3 is lifted back to the
    // lowest index.
    const Case cases[] = {
        {3, 0, 7, 0, 2}, {3, 0, 7, 1, 3}, {3, 0, 7, 2, 4}, {3, 0, 7, 5, 4}, {0, 0, 7, 0, 0},
        {7, 0, 7, 2, 7}, {3, 2, 4, 0, 2}, {4, 4, 4, 2, 4}, {4, 4, 4, 0, 4}, {6, 5, 7, 2, 7},
    };
    for (const Case& c : cases) {
        p.current = c.current;
        p.lowest = c.lowest;
        p.highest = c.highest;
        p.Step(c.r);
        EXPECT_EQ(p.current, c.after) << c.current << " " << c.r;
    }
    // At either end the neighbourhood loses one side: index 0 gives 0 to 1, and index 7 gives 6 to
    // 7 instead of 8.
    p.current = 0;
    p.NarrowToCurrent();
    EXPECT_EQ(p.lowest, 0);
    EXPECT_EQ(p.highest, 1);
    p.current = 7;
    p.NarrowToCurrent();
    EXPECT_EQ(p.lowest, 6);
    EXPECT_EQ(p.highest, 7);
}

// The five requests and their tuning-table keys.
TEST(PerfTestRequest, FiveFindTypes) {
    PerfTest test;
    struct Case {
        std::int32_t type;
        std::int32_t expression;
        bool matchCase;
    };
    // The columns are the find type, the kind of expression and whether case matters. The text is
    // the same for all five, so only these two settings tell the requests apart.
    const Case cases[] = {{1, eFindExpression_Text, true},
                          {2, eFindExpression_Text, false},
                          {3, eFindExpression_Regex, false},
                          {4, eFindExpression_SimplePattern, true},
                          {5, eFindExpression_SimplePattern, false}};
    PerfTestResult rows[PerfTest::kFindTypes];
    std::atomic<bool> stop{false};
    test.Prepare(rows, &stop, 4);
    for (const Case& c : cases) {
        test.SetFindType(c.type);
        ASSERT_EQ(test.Request().expressions.size(), 1u);
        const FindExpression& e = test.Request().expressions[0];
        EXPECT_EQ(e.text, u"Test.* Test.*");
        EXPECT_EQ(e.type, c.expression);
        EXPECT_EQ(e.matchCase, c.matchCase);
    }
    test.Threads().current = 3;
    test.Size().current = 0x1F;
    test.Blocks().current = 14;
    test.Divider().current = 15;
    // Each index takes 16 bits, threads highest and divider lowest: 3, 31, 14 and 15 become 0003,
    // 001F, 000E and 000F.
    EXPECT_EQ(test.PackedIndices(), 0x0003'001F'000E'000FULL);
}

TEST(PerfTestStart, RefusesThreadCountsOutsideTheRange) {
    PerfTest test;
    PerfTestResult rows[PerfTest::kFindTypes];
    std::atomic<bool> stop{false};
    for (const std::int32_t threads : {-1, 0, 1, 1025}) {
        EXPECT_FALSE(test.Start(rows, &stop, u"", u"", threads)) << threads;
        // No worker may be left behind by a refused start, since rows and stop end with this test
        // and nothing joins.
        EXPECT_FALSE(test.IsRunning());
    }
}

template <class F>
bool WaitFor(F done) {
    // Polls about once a millisecond, for at least a minute before giving up. The condition is
    // evaluated once more for the result, so a change during the last sleep still counts.
    for (int i = 0; i < 60'000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// The real engine on a generated 2 MB file: the worker replaces whole entries 1 to 5 of the table
// while another thread reads them; a stop ends it; a missing file ends its find types.
class PerfTestEngine : public ::testing::Test {
protected:
    void TearDown() override { WorkTuningTable::Instance().Init(Orvik::ThreadPool::getCpuCount()); }
};

TEST_F(PerfTestEngine, RunAndStopWhileFindsReadTheTable) {
    TempFolder folder;
    const std::string file = folder.File("standard.txt");
    ASSERT_TRUE(WritePerfTestFile(file, 2 * 1048576, PerfTestStamp::Now()));
    WorkTuningTable& table = WorkTuningTable::Instance();
    // A fixed thread count makes the starting entries known: before holds the same rows, whatever
    // machine runs the test.
    table.Init(8);
    const std::map<std::int32_t, WorkTuning> before = WorkTuningTable::RowsFor(8);
    PerfTestResult rows[PerfTest::kFindTypes];
    std::atomic<bool> stop{false};
    PerfTest test;
    test.SetRankingFolder(Orvik::fromUtf8(folder.path));
    std::atomic<bool> reading{true};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (reading.load()) {
            for (std::int32_t category = 1; category <= 5; ++category) {
                const WorkTuning t = table.Get(category);
                // An entry not yet replaced is skipped, because the ranges below describe only
                // combinations from the search.
                if (t == before.at(category)) continue;
                // The upper limit of 4 threads is the count passed to Start. A value outside these
                // ranges would mean that the reader saw something other than a combination written
                // whole.
                const bool valid = t.blocks >= 2 && t.blocks <= 16 && t.size >= 2 && t.size <= 32 &&
                                   t.threads >= 2 && t.threads <= 4 && t.divider >= 1 && t.divider <= 16;
                if (!valid) ++torn;
            }
        }
    });
    const std::u16string path = Orvik::fromUtf8(file);
    ASSERT_TRUE(test.Start(rows, &stop, path, path, 4));
    EXPECT_FALSE(test.Start(rows, &stop, path, path, 4)) << "one worker at a time";
    // Also returns when the worker ends early, so a failed run does not wait out the full minute.
    EXPECT_TRUE(WaitFor([&] { return rows[0].iteration.load() >= 3 || !test.IsRunning(); }));
    stop = true;
    EXPECT_TRUE(WaitFor([&] { return !test.IsRunning(); }));
    // The worker is joined first and the reader ended after it, so the table is being read during
    // the whole run.
    test.Join();
    reading = false;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GE(rows[0].iteration.load(), 1);
    EXPECT_GT(rows[0].bestSpeed.load(), 0.0);
    EXPECT_EQ(rows[4].iteration.load(), 0) << "stopped before the last find type";
    EXPECT_EQ(table.Get(0), before.at(0));
    EXPECT_EQ(table.Get(6), (WorkTuning{})) << "nothing beyond the five";
    // The entry of the first find type still holds a combination of the search after the stop;
    // only TearDown puts the table back.
    EXPECT_NE(table.Get(1), before.at(1));
}

TEST_F(PerfTestEngine, MissingTestFilesEndTheirFindTypes) {
    TempFolder folder;
    PerfTestResult rows[PerfTest::kFindTypes];
    std::atomic<bool> stop{false};
    PerfTest test;
    const std::u16string missing = Orvik::fromUtf8(folder.File("missing.txt"));
    ASSERT_TRUE(test.Start(rows, &stop, missing, missing, 4));
    // The stop flag stays false here, so the worker has to finish by itself after failing on all
    // five find types.
    EXPECT_TRUE(WaitFor([&] { return !test.IsRunning(); }));
    test.Join();
    for (const PerfTestResult& row : rows) EXPECT_EQ(row.iteration.load(), 0);
    // An empty file ends its find types the same way.
    const std::string empty = folder.File("empty.txt");
    // With a size of 0 no line is written, so the default stamp never reaches the file.
    ASSERT_TRUE(WritePerfTestFile(empty, 0, {}));
    // The same object can start again once its former worker has been joined.
    ASSERT_TRUE(test.Start(rows, &stop, Orvik::fromUtf8(empty), Orvik::fromUtf8(empty), 4));
    EXPECT_TRUE(WaitFor([&] { return !test.IsRunning(); }));
    test.Join();
    for (const PerfTestResult& row : rows) EXPECT_EQ(row.iteration.load(), 0);
}

}  // namespace
}  // namespace vuna
