/*
 * Tests the filter of an open line file from start to end: a pass on an action thread writes the
 * matching lines to an output file and installs a table mapping source to filtered lines, then a
 * runtime filter handles what is appended. StartFilter begins the pass and the recorded Finished
 * event marks its end; output, counts and table are then compared with texts built beside the
 * source. Other tests stop, cancel or fail the pass, or close the file, and check what is left.
 * Since the work is done on other threads, a test waits for an event or polls for progress before
 * it looks at results.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/AsyncAction.h"
#include "engine/CodePages.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "testsupport/RecordingView.h"

using namespace vuna;

namespace {

using Clock = std::chrono::steady_clock;

FilterEntry Entry(const std::string& text) {
    return FilterEntry(Orvik::fromUtf8(text), text, eMatchMode_Text, true);
}

// Records the filter's events; onStarted runs on the action thread.
class FilterEvents : public RecordingView {
public:
    // The hook runs before the event is recorded, so while it blocks, the filter stands still at
    // its start and no test sees the Started event yet.
    void OnEvent(const CallbackEvent& event) override {
        if (event.action == eAsyncActionType_Filter && event.kind == eCallbackEvent_AsyncActionStarted &&
            onStarted)
            onStarted();
        RecordingView::OnEvent(event);
    }

    // The n-th Finished event (1-based) of the filter, waiting for it.
    CallbackEvent Finished(int n = 1) {
        CallbackEvent found;
        // The n - 1 earlier matches are skipped. Events of several files or passes pile up in one
        // recorder, so a caller that reuses it must count on; asking for 1 again would return the
        // old event at once.
        const bool ok = WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_Filter, found,
                                static_cast<std::size_t>(n - 1));
        EXPECT_TRUE(ok) << "no filter end";
        return found;
    }

    // Set it before the filter starts, as the action thread reads it without a lock.
    std::function<void()> onStarted;
};

// Source lines 0..n-1, "hit" on those listed.
std::string Lines(int n, const std::vector<int>& hits) {
    // Hits at or past n are ignored, here and in Expected, so one hit list can serve a shorter
    // file.
    std::vector<bool> hit(static_cast<std::size_t>(n));
    for (int i : hits)
        if (i < n) hit[static_cast<std::size_t>(i)] = true;
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "line " + std::to_string(i) + (hit[static_cast<std::size_t>(i)] ? " hit\n" : " miss\n");
    return s;
}

// Writes the hits in the order given, so the list must be ascending and free of duplicates to
// equal a filter's output.
std::string Expected(int n, const std::vector<int>& hits) {
    std::string s;
    for (int i : hits)
        if (i < n) s += "line " + std::to_string(i) + " hit\n";
    return s;
}

}  // namespace

// Holds the recorder shared by a test's files, and the state for stopping a pass at a known point.
// The files are local to the test bodies or loops, so they end before the recorder they report to.
class FilterLineFileTest : public TestFolder {
protected:
    // Opens path with change checks at interval (-1: none) and the events as its view.
    std::unique_ptr<VirtualLineFile> Open(const std::string& path, std::int32_t interval = 50,
                                          std::uint32_t page = 4096) {
        auto file = std::make_unique<VirtualLineFile>(false, path, page, interval, false, false);
        file->Open(&m_events, false, {}, true, interval < 0);
        return file;
    }
    // Waits (bounded) until the runtime filter has written lines lines.
    static bool WaitForLines(VirtualLineFile& file, std::uint32_t lines) {
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (file.GetFilteredLineCount() < lines && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return file.GetFilteredLineCount() >= lines;
    }
    // A filter whose pass is held at its start until the cancel flag is raised; returns once it
    // is held there.
    std::unique_ptr<VirtualLineFile> StartHeldPass() {
        const std::string path = Path("held.log");
        WriteFile(path, Lines(50000, {1, 2, 3}));
        auto file = std::make_unique<VirtualLineFile>(false, path, 4096, -1, false, false);
        // The hook needs a plain pointer because the unique_ptr is moved out to the caller while
        // the hook may still run.
        VirtualLineFile* f = file.get();
        m_events.onStarted = [this, f] {
            {
                // The flag is set under the lock the waiter holds while testing it, so the
                // notification cannot be missed. The spin that follows ends only when the file
                // reports the cancel, so a caller must stop the filter or the pass never goes on.
                std::lock_guard<std::mutex> g(m_heldLock);
                m_held = true;
            }
            m_heldChanged.notify_all();
            while (!f->IsCanceled()) std::this_thread::yield();
        };
        file->Open(&m_events, false, {}, true, true);
        file->StartFilter({Entry("hit")}, false, -1);
        std::unique_lock<std::mutex> g(m_heldLock);
        EXPECT_TRUE(m_heldChanged.wait_for(g, std::chrono::seconds(60), [&] { return m_held; }));
        return file;
    }
    FilterEvents m_events;
    std::mutex m_heldLock;
    std::condition_variable m_heldChanged;
    // Stays true once set, so StartHeldPass works once per test; a second call would return
    // without waiting.
    bool m_held = false;
};

TEST_F(FilterLineFileTest, MappingsBeforeInsideBetweenAndAfterRuns) {
    const std::string path = Path("a.log");
    // Runs {source 2..3 -> 0..1}, {source 6 -> 2}, {source 8..10 -> 3..5}.
    const std::vector<int> hits{2, 3, 6, 8, 9, 10};
    WriteFile(path, Lines(14, hits));
    auto file = Open(path);
    file->StartFilter({Entry("hit")}, false, -1);
    const CallbackEvent finished = m_events.Finished();
    // rfind with position 0 looks only at the start of the text, so 0 means that the text begins
    // with this prefix.
    EXPECT_EQ(Orvik::toUtf8(finished.text).rfind("Filter finished, used time = ", 0), 0u);
    EXPECT_FALSE(finished.canceled);
    const std::string output = Orvik::toUtf8(finished.secondText);
    EXPECT_EQ(output, file->GetFilteredOutputPath());
    EXPECT_EQ(ReadAll(output), Expected(14, hits));
    struct stat st {};
    ASSERT_EQ(::stat(output.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private file";

    struct Case {
        std::int64_t line;
        std::int64_t mapped;
        bool exact;
    };
    const Case toFiltered[] = {{0, -1, false}, {1, -1, false}, {2, 0, true},  {3, 1, true}, {4, 1, false},
                               {5, 1, false},  {6, 2, true},   {7, 2, false}, {8, 3, true}, {10, 5, true},
                               {11, 5, false}, {13, 5, false}, {99, 5, false}};
    for (const Case& c : toFiltered) {
        // Starts as the opposite of the expected value, so a call that leaves the flag alone is
        // noticed.
        bool exact = !c.exact;
        EXPECT_EQ(file->FileLineToFilteredLine(c.line, &exact), c.mapped) << "source line " << c.line;
        EXPECT_EQ(exact, c.exact) << "source line " << c.line;
    }
    const Case toSource[] = {{-1, -1, false}, {0, 2, true},  {1, 3, true},   {2, 6, true},
                             {3, 8, true},    {5, 10, true}, {6, 10, false}, {40, 10, false}};
    for (const Case& c : toSource) {
        bool exact = !c.exact;
        EXPECT_EQ(file->FilteredLineToFileLine(c.line, &exact), c.mapped) << "filtered line " << c.line;
        EXPECT_EQ(exact, c.exact) << "filtered line " << c.line;
    }
}

TEST_F(FilterLineFileTest, ManyThreadsAndSmallPortionsGiveTheSingleThreadedResult) {
    const std::string path = Path("a.log");
    std::vector<int> hits;
    // Mixes scattered hits with full blocks: every ninth group of 50 lines, such as 0 to 49 and
    // 450 to 499, passes whole and spans several 256-byte portions, so runs must be joined across
    // them.
    for (int i = 0; i < 20000; ++i)
        if ((i * 7919) % 11 < 4 || (i / 50) % 9 == 0) hits.push_back(i);
    WriteFile(path, Lines(20000, hits));
    std::vector<std::vector<FilterRun>> tables;
    for (int threads : {1, 6}) {
        auto file = Open(path, -1, 256);
        file->SetFilterThreads(threads);
        file->StartFilter({Entry("hit")}, false, -1);
        m_events.Finished(threads == 1 ? 1 : 2);
        EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), Expected(20000, hits)) << threads << " threads";
        EXPECT_EQ(file->GetFilteredLineCount(), hits.size());
        tables.push_back(file->GetFilterRuns());
    }
    // The tables must be equal run by run: where portions were cut or which thread was faster may
    // not show in them.
    ASSERT_EQ(tables[0].size(), tables[1].size());
    for (std::size_t i = 0; i < tables[0].size(); ++i) {
        EXPECT_EQ(tables[0][i].firstSource, tables[1][i].firstSource);
        EXPECT_EQ(tables[0][i].firstFiltered, tables[1][i].firstFiltered);
        EXPECT_EQ(tables[0][i].count, tables[1][i].count);
    }
}

TEST_F(FilterLineFileTest, RunLimitKeepsTheOutputAndMapsPastItToTheLastKeptRun) {
    const std::string path = Path("a.log");
    std::vector<int> hits;
    for (int i = 0; i < 400; i += 4) hits.push_back(i);  // every run is one line
    WriteFile(path, Lines(400, hits));
    auto file = Open(path, -1, 512);
    file->SetFilterRunLimit(10);
    file->StartFilter({Entry("hit")}, false, -1);
    m_events.Finished();
    EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), Expected(400, hits));
    EXPECT_EQ(file->GetFilteredLineCount(), hits.size());
    ASSERT_EQ(file->GetFilterRuns().size(), 10u);
    bool exact = true;
    EXPECT_EQ(file->FileLineToFilteredLine(36, &exact), 9);
    EXPECT_TRUE(exact);
    EXPECT_EQ(file->FileLineToFilteredLine(200, &exact), 9);
    EXPECT_FALSE(exact);
    EXPECT_EQ(file->FilteredLineToFileLine(50, &exact), 36);
    EXPECT_FALSE(exact);
}

TEST_F(FilterLineFileTest, FilterPassingNothingLeavesAnEmptyOutputAndTable) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines(100, {}));
    auto file = Open(path);
    file->StartFilter({Entry("hit")}, false, -1);
    const CallbackEvent finished = m_events.Finished();
    EXPECT_FALSE(finished.canceled);
    EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), "");
    EXPECT_TRUE(file->GetFilterRuns().empty());
    // With an empty table there is no earlier line to fall back on, so both directions give -1.
    EXPECT_EQ(file->FileLineToFilteredLine(5), -1);
    EXPECT_EQ(file->FilteredLineToFileLine(0), -1);
    // An empty list changes nothing: the old filter stays.
    const std::string output = file->GetFilteredOutputPath();
    file->StartFilter({}, false, -1);
    EXPECT_EQ(file->GetFilteredOutputPath(), output);
    // A pass without hits still counts as a success and leaves the runtime filter waiting for
    // appended lines.
    EXPECT_TRUE(file->IsRuntimeFilterRunning());
}

TEST_F(FilterLineFileTest, StopFilterWithoutRunningActionClosesAndDeletesTheOutput) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines(50, {3, 4}));
    auto file = Open(path);
    file->StartFilter({Entry("hit")}, false, -1);
    m_events.Finished();
    const std::string output = file->GetFilteredOutputPath();
    ASSERT_TRUE(Exists(output));
    ASSERT_TRUE(file->IsRuntimeFilterRunning());
    // The Finished event is sent from inside the action.
    const auto until = Clock::now() + std::chrono::seconds(30);
    // Waiting for the action to end makes sure StopFilter meets an idle file; otherwise it would
    // sometimes meet a running pass, which is another test's case.
    while (file->GetRunningAction() == eAsyncAction_filter && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(file->GetRunningAction(), eAsyncAction_filter);
    file->StopFilter();
    EXPECT_FALSE(file->IsRuntimeFilterRunning());
    EXPECT_EQ(file->GetFilteredOutputHandle(), -1);
    EXPECT_EQ(file->GetFilteredOutputPath(), "");
    EXPECT_FALSE(Exists(output));
    EXPECT_TRUE(file->GetFilterRuns().empty());
    EXPECT_EQ(file->FileLineToFilteredLine(3), -1);
}

// Cancelled at the start and in the middle: what was committed stays in the file, but no table
// is installed and no runtime filter starts.
TEST_F(FilterLineFileTest, CancelledPassInstallsNoTableAndStartsNoRuntimeFilter) {
    const std::string path = Path("a.log");
    std::vector<int> hits;
    for (int i = 0; i < 300000; i += 3) hits.push_back(i);
    WriteFile(path, Lines(300000, hits));
    const std::string expected = Expected(300000, hits);
    for (const bool midway : {false, true}) {
        SCOPED_TRACE(midway ? "midway" : "at the start");
        FilterEvents events;
        auto file = std::make_unique<VirtualLineFile>(false, path, 4096, -1, false, false);
        VirtualLineFile* f = file.get();
        std::thread canceller;
        events.onStarted = [&] {
            if (!midway) {
                f->StopDriverThread(false, true);  // raises the cancel flag of the running filter
                return;
            }
            // The hook must return for the pass to begin writing, so the midway cancel comes from
            // a thread of its own, which polls the output until it is no longer empty.
            canceller = std::thread([f] {
                // As soon as the first portion is in the file.
                const std::string out = f->GetFilteredOutputPath();
                struct stat st {};
                while (::stat(out.c_str(), &st) == 0 && st.st_size == 0) std::this_thread::yield();
                f->StopDriverThread(false, true);
            });
        };
        file->Open(&events, false, {}, true, true);
        file->SetFilterThreads(2);
        file->StartFilter({Entry("hit")}, false, -1);
        const CallbackEvent finished = events.Finished();
        // Joined before file is reset below, since the thread uses the file through f; a
        // std::thread still joinable when destroyed would end the process.
        if (canceller.joinable()) canceller.join();
        EXPECT_TRUE(finished.canceled);
        EXPECT_EQ(Orvik::toUtf8(finished.text).rfind("Filter finished (canceled), used time = ", 0), 0u);
        EXPECT_TRUE(file->GetFilterRuns().empty());
        EXPECT_EQ(file->GetFilteredLineCount(), 0u);
        EXPECT_FALSE(file->IsRuntimeFilterRunning());
        const std::string written = ReadAll(file->GetFilteredOutputPath());
        EXPECT_LT(written.size(), expected.size());
        EXPECT_EQ(expected.compare(0, written.size(), written), 0) << "a prefix of the filtered text";
        if (midway) {
            EXPECT_GT(written.size(), 0u);
        }
        const std::string output = file->GetFilteredOutputPath();
        // Destroying the file is what deletes the output; the cancel alone left it in place.
        file.reset();
        EXPECT_FALSE(Exists(output));
    }
}

// An output that refuses a write (here the file-size limit, as a full disk would) ends the pass
// as a failure: the event says so and why, no table and no runtime filter are installed, and
// the output holds nothing that could pass for the result.
TEST_F(FilterLineFileTest, AnOutputThatCannotBeWrittenFailsThePass) {
    const std::string path = Path("a.log");
    std::vector<int> hits;
    // All lines pass, so the output would be about three million bytes and the limit of 100000 is
    // reached early.
    for (int i = 0; i < 200000; ++i) hits.push_back(i);
    WriteFile(path, Lines(200000, hits));
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        FilterEvents events;
        auto file = std::make_unique<VirtualLineFile>(false, path, 4096, -1, false, false);
        file->Open(&events, false, {}, true, true);
        file->SetFilterThreads(threads);
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Ignored so that the write fails with EFBIG, the error the event must carry, instead of
        // the signal ending the process. The limit covers the whole process, so it is lifted as
        // soon as the pass is over.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 100000;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        file->StartFilter({Entry("hit")}, false, -1);
        const CallbackEvent finished = events.Finished();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        // A failed pass is reported as canceled too; error and text tell it apart.
        EXPECT_TRUE(finished.canceled);
        EXPECT_EQ(finished.error, EFBIG);
        EXPECT_EQ(Orvik::toUtf8(finished.text).rfind("Filter finished (cannot write the output: ", 0), 0u)
            << Orvik::toUtf8(finished.text);
        EXPECT_TRUE(file->GetFilterRuns().empty());
        EXPECT_EQ(file->GetFilteredLineCount(), 0u);
        EXPECT_FALSE(file->IsRuntimeFilterRunning());
        // Unlike a cancelled pass, which leaves the committed lines, a failed one leaves the
        // output empty.
        EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), "");
        // Room again: the next pass is whole.
        file->StartFilter({Entry("hit")}, false, -1);
        const CallbackEvent again = events.Finished(2);
        EXPECT_FALSE(again.canceled);
        EXPECT_EQ(again.error, 0);
        EXPECT_EQ(file->GetFilteredLineCount(), 200000u);
    }
}

// The appends land in separate rounds of the runtime filter; a last line without line feed is
// finished by the first one, a half-written line by the second.
TEST_F(FilterLineFileTest, RuntimeFilterWritesExactlyTheMatchingAppendedLines) {
    struct Case {
        const char* name;
        bool wide;
        bool exclude;
        std::string initial;
        std::string afterPass;
        std::string append1;
        std::uint32_t lines1;
        std::string append2;
        std::string output;
        std::vector<std::int64_t> sources;
    };
    const Case cases[] = {
        {"tail passed",
         false,
         false,
         "line 0 hit\nline 1 miss\nline 2 hit beg",
         "line 0 hit\nline 2 hit beg",
         "un\nline 3 miss\nline 4 hit\nline 5 h",
         3,
         "it\nline 6 miss\n",
         "line 0 hit\nline 2 hit begun\nline 4 hit\nline 5 hit\n",
         {0, 2, 4, 5}},
        {"tail failed, then passes",
         false,
         false,
         "line 0 hit\nline 1 m",
         "line 0 hit\n",
         "iss hit\n",
         2,
         "line 2 miss\nline 3 hit\r\n",
         "line 0 hit\nline 1 miss hit\nline 3 hit\r\n",
         {0, 1, 3}},
        {"exclude", false, true, "a hit\nb\n", "b\n", "c hit\nd\n", 2, "e\nf hit\n", "b\nd\ne\n", {1, 3, 4}},
        {"wide",
         true,
         false,
         "line 0 hit\r\nline 1 mi",
         "line 0 hit\r\n",
         "ss\r\nline 2 hit\r\n",
         2,
         "line 3 hit\r\n",
         "line 0 hit\r\nline 2 hit\r\nline 3 hit\r\n",
         {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterEvents events;
        const std::string path = Path(std::string(c.name) + ".log");
        // Turns the case's text into the bytes of the file: as it is, or as UTF-16 units in memory
        // order, which must be little-endian to fit the FF FE mark.
        auto bytes = [&](const std::string& text) {
            if (!c.wide) return text;
            const std::u16string wide = Orvik::fromUtf8(text);
            return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
        };
        // The way back for comparing: the output has the width of the source, and the expected
        // texts contain no mark at its start.
        auto output = [&](const std::string& text) {
            if (!c.wide) return text;
            return Orvik::toUtf8(
                std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2));
        };
        WriteFile(path, (c.wide ? std::string("\xff\xfe") : std::string()) + bytes(c.initial));
        auto file = std::make_unique<VirtualLineFile>(false, path, 4096, 20, false, false);
        file->Open(&events, false, {}, true, false);
        ASSERT_EQ(file->IsWide(), c.wide);
        file->StartFilter({Entry("hit")}, c.exclude, -1);
        events.Finished();
        EXPECT_EQ(output(ReadAll(file->GetFilteredOutputPath())), c.afterPass);
        AppendFile(path, bytes(c.append1));
        // Without this wait both appends could be read as one, and the half line would not be
        // tested.
        ASSERT_TRUE(WaitForLines(*file, c.lines1));
        AppendFile(path, bytes(c.append2));
        ASSERT_TRUE(WaitForLines(*file, static_cast<std::uint32_t>(c.sources.size())));
        EXPECT_EQ(output(ReadAll(file->GetFilteredOutputPath())), c.output);
        EXPECT_EQ(file->GetFilteredLineCount(), c.sources.size());
        for (std::size_t f = 0; f < c.sources.size(); ++f) {
            bool exact = false;
            EXPECT_EQ(file->FilteredLineToFileLine(static_cast<std::int64_t>(f), &exact), c.sources[f]);
            EXPECT_TRUE(exact);
            EXPECT_EQ(file->FileLineToFilteredLine(c.sources[f]), static_cast<std::int64_t>(f));
        }
    }
}

// An appended line that grows past the pending limit without its line feed is not held whole:
// its head decides it as soon as the limit is reached, and the rest of the line follows that
// verdict when it comes, with the table and the line numbers after it right.
TEST_F(FilterLineFileTest, RuntimeFilterDecidesAnOverlongPendingLineByItsHead) {
    const std::string head = "head " + std::string(6000, 'x');
    const struct {
        const char* name;
        std::string pending;  // appended without line feed, past the limit
        std::string written;  // what the output holds once the limit is reached
        std::string rest;     // the end of that line, then a short line
        std::string output;   // appended to the output in all
        std::vector<std::int64_t> sources;
    } cases[] = {
        {"the head matches",
         "hit " + head,
         "hit " + head.substr(0, 4096 - 4),
         " end\nnext hit\n",
         "hit " + head + " end\nnext hit\n",
         {1, 3, 4}},
        {"a match past the head", head + " hit", "", " end hit\nnext hit\n", "next hit\n", {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterEvents events;
        const std::string path = Path(std::string(c.name) + ".log");
        const std::string initial = Lines(3, {1});
        WriteFile(path, initial);
        OpenSettings settings;
        settings.pageSize = 4096;
        settings.blockSize = 2048;
        settings.updateInterval = 20;
        settings.pendingLineLimit = 4096;
        auto file = std::make_unique<VirtualLineFile>(settings, path);
        file->Open(&events, false, {}, true, false);
        file->StartFilter({Entry("hit")}, false, -1);
        events.Finished();
        const std::string before = ReadAll(file->GetFilteredOutputPath());
        ASSERT_EQ(before, Expected(3, {1}));
        AppendFile(path, c.pending);
        const auto until = Clock::now() + std::chrono::seconds(30);
        // Polls the position, not the line count, since the second case writes nothing at this
        // point.
        while (file->GetLastFilteredPosition() < static_cast<std::int64_t>(initial.size() + 4096) &&
               Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string decided = ReadAll(file->GetFilteredOutputPath());
        // Compared inside EXPECT_TRUE so that a failure prints the sizes and not thousands of
        // characters.
        EXPECT_TRUE(decided == before + c.written) << "decided at the limit: " << decided.size()
                                                   << " bytes, not " << before.size() + c.written.size();
        AppendFile(path, c.rest);
        ASSERT_TRUE(WaitForLines(*file, static_cast<std::uint32_t>(c.sources.size())));
        // WaitForLines returns as soon as the count is reached; a wrongly written line could come
        // later, so give it time to appear before comparing.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // nothing more may come
        EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), before + c.output);
        ASSERT_EQ(file->GetFilteredLineCount(), c.sources.size());
        for (std::size_t f = 0; f < c.sources.size(); ++f)
            EXPECT_EQ(file->FilteredLineToFileLine(static_cast<std::int64_t>(f)), c.sources[f]);
    }
}

// The runtime filter traces its steps at debug level, in the texts its log readers look for.
TEST_F(FilterLineFileTest, RuntimeFilterTracesItsSteps) {
    const std::string path = Path("a.log");
    const std::string initial = Lines(3, {1});
    WriteFile(path, initial);
    auto& log = Orvik::DebugMessenger::getInstance();
    const std::string tracePath = Path("trace.log");
    log.openDumpFile(Orvik::fromUtf8(tracePath).c_str(), false);
    // The messenger is shared by the whole process, so the level is kept and put back for the
    // tests that follow.
    const auto previous = log.getLevel();
    log.setLevel(Orvik::eLevelDebug);
    {
        auto file = Open(path, 20);
        file->StartFilter({Entry("hit")}, false, -1);
        m_events.Finished();
        AppendFile(path, "line 3 hit\n");
        EXPECT_TRUE(WaitForLines(*file, 2));
        // Stops inside the block so that the closing steps are traced before the level is restored
        // and the dump file is closed.
        file->StopFilter();
    }
    log.setLevel(previous);
    log.closeDumpFile();
    const std::string trace = ReadAll(tracePath);
    const std::string size = std::to_string(initial.size());
    // Only the presence of each text is checked, not the order. Three lines existed before the
    // append, hence the 3, and the one appended hit gives the 1.
    for (const std::string& text : std::vector<std::string>{
             // The size is the file's when the thread starts, with or without the appended line.
             "Filter thread: Runtime filter started from " + size + " -- size = ",
             std::string(" - lines = 3"),
             "Filter thread: open input file " + path + " handle = ",
             "File pointer set returned " + size,
             "YYY FileEndFilter with 3 total lines = ",
             "YYY FileEndFilter increased by 1",
             std::string("Breaking the thread (handling)... "),
             std::string("Sending update "),
             std::string("Closing the file ("),
             std::string("Filter thread: Runtime filter Finished"),
         })
        EXPECT_NE(trace.find(text), std::string::npos) << text << "\n" << trace;
}

// A line longer than a portion makes its portion longer instead of ending the pass.
TEST_F(FilterLineFileTest, LinesLongerThanAPortionAreFilteredWhole) {
    const std::string path = Path("a.log");
    const std::string longHit = "long " + std::string(3000, 'x') + " hit\n";
    const std::string longMiss = std::string(5000, 'y') + "\n";
    WriteFile(path, Lines(40, {5}) + longMiss + longHit + Lines(40, {0, 39}));
    auto file = Open(path, -1, 256);
    file->SetFilterThreads(3);
    file->StartFilter({Entry("hit")}, false, -1);
    m_events.Finished();
    EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), Expected(40, {5}) + longHit + Expected(40, {0, 39}));
    EXPECT_EQ(file->FilteredLineToFileLine(1), 41);
    EXPECT_EQ(file->FilteredLineToFileLine(3), 81);
}

TEST_F(FilterLineFileTest, ARecreatedFileIsFilteredAgain) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines(30, {1, 2, 3}));
    // No change checks: the rewrite below is reported only by MarkRecreated, so exactly one pass
    // follows it.
    auto file = Open(path, -1);
    file->StartFilter({Entry("hit")}, false, -1);
    m_events.Finished();
    const std::string output = file->GetFilteredOutputPath();
    WriteFile(path, Lines(10, {7}));
    // The filter is kept and runs anew over the whole file, without a second StartFilter; its end
    // is event 2.
    file->MarkRecreated();
    m_events.Finished(2);
    EXPECT_EQ(file->GetFilteredOutputPath(), output) << "the same output, truncated";
    EXPECT_EQ(ReadAll(output), Expected(10, {7}));
    EXPECT_EQ(file->FilteredLineToFileLine(0), 7);
}

TEST_F(FilterLineFileTest, ClosingDuringTheRuntimeFilterStopsItAndDeletesTheOutput) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines(30, {1, 2, 3}));
    for (const bool destroy : {false, true}) {
        // The second round filters the file as the first left it, with one more hit, and shares
        // its recorder, hence Finished(2).
        auto file = Open(path, 10);
        file->StartFilter({Entry("hit")}, false, -1);
        m_events.Finished(destroy ? 2 : 1);
        const std::string output = file->GetFilteredOutputPath();
        ASSERT_TRUE(file->IsRuntimeFilterRunning());
        AppendFile(path, "line more hit\n");
        if (destroy) {
            file.reset();
        } else {
            file->Close();
            EXPECT_FALSE(file->IsRuntimeFilterRunning());
            EXPECT_EQ(file->GetFilteredOutputHandle(), -1);
        }
        EXPECT_FALSE(Exists(output)) << (destroy ? "destroyed" : "closed");
    }
}

// The view shows the output through a second line file that follows the first.
TEST_F(FilterLineFileTest, TheFileShowingTheOutputFollowsTheRuntimeFilter) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines(100, {10, 20, 30}));
    auto source = Open(path, 20);
    source->StartFilter({Entry("hit")}, false, -1);
    m_events.Finished();
    OpenSettings settings;
    settings.pageSize = 4096;
    settings.blockSize = 2048;
    settings.updateInterval = -1;  // it learns of changes from the source only
    // The second file keeps a pointer to the first, so source has to outlive shown; declared
    // later, shown is destroyed first.
    settings.updateSource = source.get();
    VirtualLineFile shown(settings, source->GetFilteredOutputPath());
    shown.Open(nullptr, false, {}, true, false);
    EXPECT_EQ(shown.GetLineCount(), 3u);
    AppendFile(path, "line more hit\nline more miss\nline last hit\n");
    ASSERT_TRUE(WaitForLines(*source, 5));
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (shown.GetLineCount() != 5 && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        shown.CommitBlockUpdates();  // what a view does on OnLinesAdded
    }
    EXPECT_EQ(shown.GetLineCount(), 5u);
    const LineRecord* last = shown.GetLine(4);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last->text), last->length), "line last hit");
}

// The user stops a running pass: it ends at the next portion, and the output goes with it.
TEST_F(FilterLineFileTest, StopFilterDuringAPassCancelsItAndDeletesTheOutput) {
    auto file = StartHeldPass();
    const std::string output = file->GetFilteredOutputPath();
    // The held pass goes on only once the cancel flag is raised, so reaching its Finished event
    // shows that StopFilter raised it.
    file->StopFilter();
    const CallbackEvent finished = m_events.Finished();
    EXPECT_TRUE(finished.canceled);
    EXPECT_FALSE(file->IsRuntimeFilterRunning());
    EXPECT_EQ(file->GetFilteredOutputHandle(), -1);
    EXPECT_FALSE(Exists(output));
    EXPECT_TRUE(file->GetFilterRuns().empty());
}

// Closing the output while a pass writes it waits for the pass, which it cancels.
TEST_F(FilterLineFileTest, ClosingTheOutputDuringAPassWaitsForThePass) {
    auto file = StartHeldPass();
    const std::string output = file->GetFilteredOutputPath();
    // With (true, false) the output is closed and deleted; with (false, true), as in the cancel
    // test above, the pass is cancelled and the output stays.
    file->StopDriverThread(true, false);
    // Checked before the Finished event is awaited: when the call returns, the output is already
    // gone.
    EXPECT_FALSE(Exists(output));
    EXPECT_TRUE(m_events.Finished().canceled);
    EXPECT_FALSE(file->IsRuntimeFilterRunning());
    EXPECT_EQ(file->GetFilteredOutputHandle(), -1);
}

TEST_F(FilterLineFileTest, ACodePageFileIsFilteredByItsOwnBytes) {
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    const std::string path = Path("cp.log");
    // The literals are split because a hex escape takes in all hex digits that follow: in "\xDFe"
    // the e would be read as part of the number. F6 and DF are ö and ß in Windows-1252.
    WriteFile(path,
              "Gr\xF6\xDF"
              "e 1\nGroesse 2\nGr\xF6\xDF"
              "e 3\n");
    const std::string expected =
        "Gr\xF6\xDF"
        "e 1\nGr\xF6\xDF"
        "e 3\n";
    // The patterns are UTF-8 here while the file has one byte per letter, and case is ignored.
    // "Groesse 2" must not match, as it spells the word without ö and ß.
    const struct {
        const char* text;
        std::int32_t mode;
    } cases[] = {
        {"Größe", eMatchMode_Text}, {"Gr.ße \\d", eMatchMode_Regex}, {"Gr?ße*", eMatchMode_WildCards},
        {"GRöße", eMatchMode_Text}, {"GRÖßE", eMatchMode_Text},  // the page's own capital letter folds too
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto file = std::make_unique<VirtualLineFile>(false, path, 4096, -1, false, false);
        file->SetCodePage(u"Western European (Windows-1252)");
        file->Open(&m_events, false, {}, true, true);
        file->StartFilter({FilterEntry(Orvik::fromUtf8(c.text), c.text, c.mode, false)}, false, -1);
        m_events.Finished(++run);
        EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), expected);
        file->Close();
    }
}

TEST_F(FilterLineFileTest, AStopDuringARunawayRegexReturnsPromptlyAndCommitsNoPartialPortion) {
    // Every line but the "hit" ones runs the pattern into its limits.
    std::string text, expected;
    for (int i = 0; i < 20000; ++i) {
        // One line in 50, 400 in all, is a plain hit. In the others the pattern could match the
        // bare Z at the end, but trying the nested repeats from the first letters breaks off at
        // the limits, so these lines count as not matching and stay out of expected.
        const std::string line = i % 50 == 0 ? "hit " + std::to_string(i) + " Z\n"
                                             : "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa aaaaaaaaaa-Z\n";
        text += line;
        if (i % 50 == 0) expected += line;
    }
    const std::string path = Path("runaway.log");
    WriteFile(path, text);
    auto file = Open(path, -1);
    file->SetFilterThreads(4);
    file->StartFilter({FilterEntry(u"(\\w+\\s?)*Z", "(\\w+\\s?)*Z", eMatchMode_Regex, true)}, false, -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto before = Clock::now();
    file->StopDriverThread(false, true);
    const CallbackEvent finished = m_events.Finished();
    // The whole pass takes many seconds; the bound leaves room for a loaded sanitizer build.
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1000));
    ASSERT_TRUE(finished.canceled) << "the pass ended before the stop";
    const std::string written = ReadAll(file->GetFilteredOutputPath());
    // A portion that was interrupted must be dropped whole: its undecided lines would otherwise be
    // missing in the middle.
    EXPECT_EQ(expected.compare(0, written.size(), written), 0) << "whole portions only";
}

// Portions are read by the packages themselves, each finding its first and last line on its own:
// at every portion size the lines kept are those a line-by-line filter keeps, whether a line feed
// falls on a portion's first or last byte, a line spans many portions or the last one has none.
TEST_F(FilterLineFileTest, EveryPortionSizeKeepsTheLinesOfALineByLineFilter) {
    struct Case {
        const char* name;
        std::string text;
    };
    // 124 bytes with the line feed, so with pages of 16 it reaches over about eight portions, and
    // the hit itself is in the middle.
    const std::string longHit = std::string(70, 'x') + "hit" + std::string(50, 'y') + "\n";
    const std::vector<Case> cases = {
        {"short lines", "hit\nno\nhit\n\n\nhit hit\nno\n" + Lines(60, {0, 7, 8, 9, 31, 59})},
        {"line feeds first", "\nhit\n\nhit\n\n\n\nno\n\nhit\n"},
        {"CR LF", "hit\r\nno\r\n\r\nx hit\r\n" + std::string(40, 'n') + "\r\nhit\r\n"},
        {"long lines", "no\n" + longHit + std::string(90, 'z') + "\n" + longHit + "hit\n"},
        {"no last line feed", "no\nhit\nno\nlast hit"},
        {"invalid UTF-8", "\xC0\xFFhit\n\xC3\n\x80hit\xC3\n\xE2\x82no\n"},
    };
    // A line-by-line filter: each line with "hit" is kept as it stands.
    auto byLine = [](const std::string& text) {
        std::string kept;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            // A last line without line feed runs to the end of the text and is kept like the
            // others, with none added.
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(at, end - at);
            if (line.find("hit") != std::string::npos) kept += line;
            at = end;
        }
        return kept;
    };
    int finished = 0;
    for (const Case& c : cases) {
        const std::string path = Path("portions.log");
        WriteFile(path, c.text);
        // From 16 bytes, less than many of the lines, to 8192, more than each whole text, so that
        // one portion can hold it all.
        for (std::uint32_t page : {16u, 24u, 32u, 40u, 64u, 256u, 8192u}) {
            auto file = Open(path, -1, page);
            // Gives 2, 3 or 4 threads, for example 16 % 3 + 2 = 3.
            file->SetFilterThreads(page % 3 + 2);
            file->StartFilter({Entry("hit")}, false, -1);
            m_events.Finished(++finished);
            EXPECT_EQ(ReadAll(file->GetFilteredOutputPath()), byLine(c.text)) << c.name << ", page " << page;
        }
    }
}
