/*
 * Tests the line filter at two levels. FilterCore takes one text and keeps or drops its lines,
 * giving the kept text, a table of runs that links source lines to filtered lines, and counts.
 * FilterOutput takes such results as jobs, cut from a longer text and possibly committed out of
 * order, and writes them to a file descriptor as if one pass had made them. One Filter call over
 * the whole text is the reference for the committed jobs, also when a file size limit stops the
 * writing.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "TestFolder.h"
#include "engine/internal/FilterCore.h"
#include "engine/internal/FilterOutput.h"
#include "engine/internal/FilterPassDriver.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// The text is given as UTF-16 and as UTF-8, so one entry can serve both character widths.
FilterEntry Entry(const std::string& text, std::int32_t mode = eMatchMode_Text, bool matchCase = true) {
    return FilterEntry(Orvik::fromUtf8(text), text, mode, matchCase);
}

struct CoreResult {
    std::string text;  // UTF-8 whatever the width
    std::vector<FilterRun> runs;
    std::uint32_t lines = 0;
    std::uint64_t sourceLines = 0;
    std::size_t tailLength = 0;
    bool tailPassed = false;
};

template <class CharT>
CoreResult Filter(const std::vector<FilterEntry>& entries, const std::string& utf8, bool exclude) {
    FilterExpressionSet<CharT> set(entries);
    FilterCoreOutput out;
    CoreResult r;
    if constexpr (sizeof(CharT) == 1) {
        // The return value is the number of characters consumed, here the whole text including a
        // last line without line feed.
        EXPECT_EQ(FilterCore(set, utf8.c_str(), utf8.size(), exclude, out), utf8.size());
        r.text = out.text;
    } else {
        const std::u16string wide = Orvik::fromUtf8(utf8);
        EXPECT_EQ(FilterCore(set, wide.c_str(), wide.size(), exclude, out), wide.size());
        // The output is a byte buffer in both widths; here each pair of bytes is one UTF-16 unit,
        // hence the half size.
        r.text = Orvik::toUtf8(
            std::u16string(reinterpret_cast<const char16_t*>(out.text.data()), out.text.size() / 2));
    }
    // Run positions must be made absolute before they are read; the tables from TakeRuns below get
    // the same step.
    MakeFilterRunsAbsolute(out.runs);
    r.runs = out.runs;
    r.lines = out.lines;
    r.sourceLines = out.sourceLines;
    r.tailLength = out.tailLength;
    r.tailPassed = out.tailPassed;
    return r;
}

// Writes a run as source/filtered/count with a space after it, so {2, 1, 2} becomes "2/1/2 " and
// the expected strings need that last space too.
std::string Runs(const std::vector<FilterRun>& runs) {
    std::string s;
    for (const FilterRun& r : runs)
        s += std::to_string(r.firstSource) + "/" + std::to_string(r.firstFiltered) + "/" +
             std::to_string(r.count) + " ";
    return s;
}

}  // namespace

// Each row runs through the 8-bit and the UTF-16 filter, which must agree.
TEST(FilterCoreTest, KeepsOrDropsWholeLinesWithTheirRuns) {
    struct Case {
        const char* name;
        std::vector<FilterEntry> entries;
        bool exclude;
        std::string text;
        std::string output;
        std::string runs;
        std::uint64_t sourceLines;
        std::size_t tail;
        bool tailPassed;
    };
    const std::string log = "a1 ERROR\nb2 ok\r\nc3 ERROR x\r\nd4 ERROR\ne5\n";
    const Case cases[] = {
        {"keep",
         {Entry("ERROR")},
         false,
         log,
         "a1 ERROR\nc3 ERROR x\r\nd4 ERROR\n",
         "0/0/1 2/1/2 ",
         5,
         0,
         false},
        {"drop", {Entry("ERROR")}, true, log, "b2 ok\r\ne5\n", "1/0/1 4/1/1 ", 5, 0, false},
        {"two expressions",
         {Entry("b2"), Entry("e5")},
         false,
         log,
         "b2 ok\r\ne5\n",
         "1/0/1 4/1/1 ",
         5,
         0,
         false},
        {"nothing", {Entry("missing")}, false, log, "", "", 5, 0, false},
        {"drop everything", {Entry(""), Entry("\n")}, true, "x\ny\n", "", "", 2, 0, false},
        {"unterminated passes", {Entry("end")}, false, "a\nthe end", "the end", "1/0/1 ", 2, 7, true},
        {"unterminated fails", {Entry("a")}, false, "a\nthe end", "a\n", "0/0/1 ", 2, 7, false},
        {"ignore case",
         {Entry("error", eMatchMode_Text, false)},
         false,
         log,
         "a1 ERROR\nc3 ERROR x\r\nd4 ERROR\n",
         "0/0/1 2/1/2 ",
         5,
         0,
         false},
        {"regex at line end before CR",
         {Entry("ERROR$", eMatchMode_Regex)},
         false,
         log,
         "a1 ERROR\nd4 ERROR\n",
         "0/0/1 3/1/1 ",
         5,
         0,
         false},
        {"wildcards", {Entry("?2*k", eMatchMode_WildCards)}, false, log, "b2 ok\r\n", "1/0/1 ", 5, 0, false},
        {"simple pattern",
         {Entry("[a1][d1] ERROR", eMatchMode_SimplePatterns)},
         false,
         log,
         "a1 ERROR\nc3 ERROR x\r\nd4 ERROR\n",
         "0/0/1 2/1/2 ",
         5,
         0,
         false},
        {"bad regex matches nothing",
         {Entry("(", eMatchMode_Regex), Entry("e5")},
         false,
         log,
         "e5\n",
         "4/0/1 ",
         5,
         0,
         false},
        {"empty text", {Entry("x")}, false, "", "", "", 0, 0, false},
        {"empty lines", {Entry("x")}, true, "\n\nx\n\n", "\n\n\n", "0/0/2 3/2/1 ", 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoreResult narrow = Filter<char>(c.entries, c.text, c.exclude);
        EXPECT_EQ(narrow.text, c.output);
        EXPECT_EQ(Runs(narrow.runs), c.runs);
        // Line feeds in the expected output, plus one if it ends with an unterminated line; empty
        // output gives 0 and back() is not reached.
        EXPECT_EQ(narrow.lines,
                  static_cast<std::uint32_t>(std::count(c.output.begin(), c.output.end(), '\n') +
                                             (!c.output.empty() && c.output.back() != '\n')));
        EXPECT_EQ(narrow.sourceLines, c.sourceLines);
        EXPECT_EQ(narrow.tailLength, c.tail);
        EXPECT_EQ(narrow.tailPassed, c.tailPassed);
        const CoreResult wide = Filter<char16_t>(c.entries, c.text, c.exclude);
        EXPECT_EQ(wide.text, narrow.text);
        EXPECT_EQ(Runs(wide.runs), Runs(narrow.runs));
        EXPECT_EQ(wide.sourceLines, narrow.sourceLines);
        EXPECT_EQ(wide.tailPassed, narrow.tailPassed);
    }
}

class FilterOutputTest : public TestFolder {
protected:
    // Text of n lines, about a third matching "hit", in groups so that runs have lengths.
    static std::string Log(int n) {
        std::string s;
        // A fixed seed gives the same text on every run, so a failure can be repeated.
        std::mt19937 random(5);
        for (int i = 0; i < n; ++i)
            s += std::to_string(i) + (random() % 3 == 0 ? " hit" : " miss") + (i % 7 == 0 ? "\r\n" : "\n");
        return s;
    }
    // Jobs of whole lines of about size bytes each, filtered.
    static std::vector<std::unique_ptr<FilterJob>> Jobs(FilterOutput& output, const std::string& text,
                                                        std::size_t size,
                                                        const std::vector<FilterEntry>& entries) {
        FilterExpressionSet<char> set(entries);
        std::vector<std::unique_ptr<FilterJob>> jobs;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = std::min(text.size(), at + size);
            // The job ends after the last line feed within size bytes. If there is none in [at,
            // end), it takes all the remaining text, so no job ends inside a line that goes on in
            // the next. size must be at least 1.
            const std::size_t lf = text.rfind('\n', end - 1);
            end = lf != std::string::npos && lf >= at ? lf + 1 : text.size();
            auto job = output.TakeJob();
            job->text.assign(text.begin() + static_cast<std::ptrdiff_t>(at),
                             text.begin() + static_cast<std::ptrdiff_t>(end));
            // Sequence numbers run from 0 without gaps, position is the offset of the job's first
            // byte and result the one after its last. After the last commit the summary's
            // committedPosition must equal that last result.
            job->position = static_cast<std::int64_t>(at);
            job->sequence = static_cast<std::int64_t>(jobs.size());
            job->text.insert(job->text.end(), 2, '\0');
            FilterCore(set, job->text.data(), job->text.size() - 2, false, job->output);
            job->result = static_cast<std::int64_t>(end);
            jobs.push_back(std::move(job));
            at = end;
        }
        return jobs;
    }
    int Create(const std::string& name) {
        return ::open(Path(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
};

TEST_F(FilterOutputTest, PortionsCommittedInAnyOrderEqualOnePass) {
    const std::string text = Log(3000);
    const std::vector<FilterEntry> entries{Entry("hit")};
    const CoreResult whole = Filter<char>(entries, text, false);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const int fd = Create("out" + std::to_string(seed));
        ASSERT_GE(fd, 0);
        {
            FilterOutput output(fd, 1000000);
            // The seed also sets the job size, 147, 197 or 247 bytes, so the cuts fall on
            // different lines in each round.
            auto jobs = Jobs(output, text, 97 + seed * 50, entries);
            // A job may now be committed before its predecessors; the file must still come out in
            // source order.
            std::shuffle(jobs.begin(), jobs.end(), std::mt19937(seed));
            const std::size_t count = jobs.size();
            for (auto& job : jobs) output.Commit(std::move(job));
            EXPECT_EQ(output.GetSummary().committedJobs, count);
            EXPECT_EQ(output.GetSummary().committedPosition, static_cast<std::int64_t>(text.size()));
            EXPECT_EQ(output.GetSummary().filteredLines, whole.lines);
            EXPECT_EQ(output.GetSummary().sourceLines, 3000u);
            std::vector<FilterRun> runs = output.TakeRuns();
            MakeFilterRunsAbsolute(runs);
            // A run of hits cut by a job border must be joined again, or the table would have more
            // entries than the single pass.
            EXPECT_EQ(Runs(runs), Runs(whole.runs));
        }
        ::close(fd);
        EXPECT_EQ(ReadAll(Path("out" + std::to_string(seed))), whole.text);
    }
}

TEST_F(FilterOutputTest, RunLimitKeepsEveryLineButOnlyTheFirstRuns) {
    const std::string text = Log(2000);
    const std::vector<FilterEntry> entries{Entry("hit")};
    const CoreResult whole = Filter<char>(entries, text, false);
    // Without more than 10 runs the limit would not come into play.
    ASSERT_GT(whole.runs.size(), 10u);
    const int fd = Create("out");
    FilterOutput output(fd, 10);
    for (auto& job : Jobs(output, text, 300, entries)) output.Commit(std::move(job));
    std::vector<FilterRun> runs = output.TakeRuns();
    MakeFilterRunsAbsolute(runs);
    ASSERT_EQ(runs.size(), 10u);
    // Past the limit only the table stops growing; the counts and the written text still cover all
    // jobs.
    EXPECT_EQ(Runs(runs), Runs({whole.runs.begin(), whole.runs.begin() + 10}));
    EXPECT_EQ(output.GetSummary().filteredLines, whole.lines);
    ::close(fd);
    EXPECT_EQ(ReadAll(Path("out")), whole.text);
}

// A full disk: nothing counts as committed that is not in the file.
TEST_F(FilterOutputTest, FailedWritesLeaveTableAndCountsAtWhatWasWritten) {
    // Opening /dev/full succeeds but each write to it fails with ENOSPC.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    const std::string text = Log(500);
    FilterOutput output(fd, 1000);
    for (auto& job : Jobs(output, text, 200, {Entry("hit")})) output.Commit(std::move(job));
    EXPECT_TRUE(output.GetSummary().writeFailed);
    EXPECT_EQ(output.GetSummary().filteredLines, 0u);
    EXPECT_EQ(output.GetSummary().sourceLines, 0u);
    EXPECT_EQ(output.GetSummary().committedJobs, 0u);
    EXPECT_TRUE(output.TakeRuns().empty());
    ::close(fd);
}

// A file-size limit cuts a write in the middle: the file is cut back to the last whole job and
// the counts describe exactly that.
TEST_F(FilterOutputTest, ShortWriteIsCutBackToTheCommittedText) {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignored, the signal leaves the write to fail with EFBIG instead of ending the process; the
    // handler is put back below.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    const int fd = Create("out");
    ASSERT_GE(fd, 0);
    const std::string text = Log(3000);
    const std::vector<FilterEntry> entries{Entry("hit")};
    struct rlimit small = old;
    // About a thousand hit lines of nine bytes or so make well over 5000 bytes, so the limit is
    // reached partway through the output.
    small.rlim_cur = 5000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FilterOutput output(fd, 1000000);
    for (auto& job : Jobs(output, text, 700, entries)) output.Commit(std::move(job));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previous);
    ::close(fd);
    const std::string written = ReadAll(Path("out"));
    EXPECT_TRUE(output.GetSummary().writeFailed);
    EXPECT_EQ(static_cast<std::int64_t>(written.size()), output.GetSummary().outputBytes);
    EXPECT_LE(written.size(), 5000u);
    EXPECT_GT(output.GetSummary().filteredLines, 0u) << "the writes before the limit count";
    EXPECT_EQ(output.GetSummary().filteredLines,
              static_cast<std::uint32_t>(std::count(written.begin(), written.end(), '\n')));
    const CoreResult whole = Filter<char>(entries, text, false);
    EXPECT_EQ(whole.text.compare(0, written.size(), written), 0) << "a prefix of the filtered text";
    // The position where filtering must go on holds exactly the source lines counted.
    const std::string source =
        text.substr(0, static_cast<std::size_t>(output.GetSummary().committedPosition));
    // Holds because jobs end at line ends: the source up to committedPosition is whole lines,
    // including the ones filtered out.
    EXPECT_EQ(output.GetSummary().sourceLines,
              static_cast<std::uint64_t>(std::count(source.begin(), source.end(), '\n')));
}
