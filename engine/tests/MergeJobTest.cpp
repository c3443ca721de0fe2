/*
 * Runs merges of log files end to end in a test folder: by time stamp, by plain concatenation,
 * while following growing inputs, and on a shared worker thread. One-shot tests fill a MergeJob,
 * call RunMerge and compare the output bytes, in the large case with a simple reference merge.
 * Following merges do not end by themselves, so those tests poll the output or the progress with a
 * deadline, append lines and then stop the merge. Order matters there: a line appended before the
 * inputs are open at their ends would be taken for old.
 */
#include "engine/MergeJob.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "TestFolder.h"
#include "engine/BufferedFileWriter.h"
#include "engine/CodePages.h"
#include "engine/MergeWorkers.h"
#include "engine/QuickInfo.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

const std::u16string kPattern = u"YYYY-MM-DD hh:mm:ss";

class MergeJobTest : public TestFolder {
protected:
    // Sizes are read from disk here, so the inputs must be written before the job is made. Names
    // beyond the end of prefixes keep the default prefix.
    MergeJob Job(const std::vector<std::string>& names, const std::vector<std::string>& prefixes = {}) {
        MergeJob job;
        job.patterns = {u"hh:mm:ss", kPattern};
        job.outputPath = Orvik::fromUtf8(Path("out.log"));
        for (std::size_t i = 0; i < names.size(); ++i) {
            MergeJob::Input in;
            in.name = Orvik::fromUtf8(Path(names[i]));
            in.size = ReadAll(Path(names[i])).size();
            if (i < prefixes.size()) in.prefix = Orvik::fromUtf8(prefixes[i]);
            job.inputs.push_back(in);
        }
        return job;
    }
};

// Entries of a log: a stamped line and the unstamped lines after it; lines before the first
// stamp belong to none.
struct Entry {
    // The first 19 characters of the line, such as 2026-12-31 10:00:05, whose text order is also
    // time order.
    std::string stamp;
    std::size_t input;
    std::string text;
};

// Splits a log by a simple test on fixed columns: a dash at index 4 and a colon at 13. The length
// is tested first so that short lines are not indexed beyond their end. Text gathers on the last
// entry, each line with prefix and line feed, even a last line that had none.
std::vector<Entry> EntriesOf(const std::string& content, std::size_t input, const std::string& prefix) {
    std::vector<Entry> out;
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        const bool stamped = line.size() >= 19 && line[4] == '-' && line[13] == ':';
        if (stamped) out.push_back({line.substr(0, 19), input, ""});
        // Lines before the first stamp have no entry to join and are dropped, as the merge is
        // expected to do.
        if (!out.empty()) out.back().text += prefix + line + "\n";
    }
    return out;
}

// Expected result of a time merge: the entries of all inputs in one list, sorted by stamp and then
// by input. Sorting has to be stable because one input can hold the same stamp twice, as b does at
// i = 1500, and those entries keep their file order.
std::string Reference(const std::vector<std::string>& contents, const std::vector<std::string>& prefixes) {
    std::vector<Entry> all;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const auto e = EntriesOf(contents[i], i, i < prefixes.size() ? prefixes[i] : "");
        all.insert(all.end(), e.begin(), e.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.input < b.input;
    });
    std::string out;
    for (const Entry& e : all) out += e.text;
    return out;
}

// Three servers: equal stamps across files, stack traces, a head without stamps, a last line
// without a line feed and a line longer than an input's buffer.
std::vector<std::string> ServerLogs() {
    std::string a = "starting up\nno stamp yet\n";
    std::string b, c;
    // Stamps run from 10:00:00 to 10:49:59. A number divisible by 42, such as 0 or 84, gives the
    // same stamp in a, b and c; 1500 gives b two entries of one stamp, the second over 1.3 million
    // bytes long.
    for (int i = 0; i < 3000; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-12-31 %02d:%02d:%02d", 10 + i / 3600, (i / 60) % 60, i % 60);
        if (i % 3 == 0) a += std::string(stamp) + " a request " + std::to_string(i) + "\n";
        if (i % 2 == 0) b += std::string(stamp) + " b worker " + std::to_string(i) + "\n";
        if (i % 7 == 0) {
            c += std::string(stamp) + " c error " + std::to_string(i) + "\n";
            c += "\tat Frame.one(File.java:1)\n\tat Frame.two(File.java:2)\n";
        }
        if (i == 1500) b += std::string(stamp) + " b huge " + std::string(1300000, 'x') + "\n";
    }
    c += "2026-12-31 23:59:59 c last line without end";
    return {a, b, c};
}

TEST_F(MergeJobTest, MergesEntriesByTimeThenInputOrder) {
    const auto logs = ServerLogs();
    for (std::size_t i = 0; i < logs.size(); ++i) WriteFile(Path("s" + std::to_string(i)), logs[i]);
    std::vector<std::string> expectedLogs = logs;
    expectedLogs[2] += "\n";  // the unterminated last line is written with a line feed
    for (const bool prefixed : {false, true}) {
        SCOPED_TRACE(prefixed);
        const std::vector<std::string> prefixes =
            prefixed ? std::vector<std::string>{"[a] ", "[b] ", "[\xC3\xA7] "} : std::vector<std::string>{};
        MergeJob job = Job({"s0", "s1", "s2"}, prefixes);
        std::atomic<std::uint16_t> progress{0};
        job.progress = &progress;
        ASSERT_TRUE(RunMerge(job)) << Orvik::toUtf8(job.error);
        const std::string out = ReadAll(Path("out.log"));
        const std::string want = Reference(expectedLogs, prefixes);
        // Size first and then a plain comparison, so that a mismatch does not print megabytes of
        // log.
        ASSERT_EQ(out.size(), want.size());
        EXPECT_TRUE(out == want);
        EXPECT_EQ(out.find("starting up"), std::string::npos);
        EXPECT_GE(progress.load(), 20);
    }
}

TEST_F(MergeJobTest, MarksAndEncodings) {
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::vector<std::string> inputs;
        std::u16string encoding;
        std::string want;
    };
    // Writes the little-endian mark FF FE and then each unit with its low byte first: U+20AC
    // becomes AC 20.
    auto utf16 = [](const std::u16string& s) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : s) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes;
    };
    // The output gets a single mark at its start when both inputs carry one; a marked UTF-16 input
    // next to an unmarked one gives none. The encoding name applies to unmarked inputs: E9 alone
    // is read as Windows-1252 and written as C3 A9, while the marked input beside it keeps its C3
    // A9.
    const Case cases[] = {
        {"all_marked",
         {bom + "2026-01-01 10:00:00 a\n", bom + "2026-01-01 09:00:00 b \xC3\xA9\n"},
         u"UTF8",
         bom + "2026-01-01 09:00:00 b \xC3\xA9\n2026-01-01 10:00:00 a\n"},
        {"utf16_as_utf8",
         {utf16(u"2026-01-01 10:00:00 w \u00e9\u20ac\n"), "2026-01-01 11:00:00 n\n"},
         u"UTF8",
         "2026-01-01 10:00:00 w \xC3\xA9\xE2\x82\xAC\n2026-01-01 11:00:00 n\n"},
        {"cp1252_decoded", {"2026-01-01 10:00:00 caf\xE9\n"}, u"cp1252", "2026-01-01 10:00:00 caf\xC3\xA9\n"},
        // A marked input first does not make the next, unmarked one count as UTF-8.
        {"decided_per_input",
         {bom + "2026-01-01 10:00:00 \xC3\xA9\n", "2026-01-01 11:00:00 \xE9\n"},
         u"cp1252",
         "2026-01-01 10:00:00 \xC3\xA9\n2026-01-01 11:00:00 \xC3\xA9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            names.push_back("e" + std::to_string(i));
            WriteFile(Path(names.back()), c.inputs[i]);
        }
        MergeJob job = Job(names);
        job.encodingName = c.encoding == u"cp1252" ? u"Western European (Windows-1252)" : c.encoding;
        ASSERT_TRUE(RunMerge(job)) << Orvik::toUtf8(job.error);
        EXPECT_EQ(ReadAll(Path("out.log")), c.want);
    }
}

TEST_F(MergeJobTest, ConcatenationCopiesBytesOrPrefixesLines) {
    WriteFile(Path("a"), "\xEF\xBB\xBFone\ntwo\n");
    // The explicit length of 17 keeps the zero byte, at which a plain C string would end.
    WriteFile(Path("b"), std::string("three \0 four\nfive", 17));
    MergeJob job = Job({"a", "b"});
    // Mode 1 appends the inputs one after the other and needs no stamps. The mark of the first is
    // left out, which gives 8 + 17 = 25 bytes.
    job.mode = 1;
    ASSERT_TRUE(RunMerge(job)) << Orvik::toUtf8(job.error);
    EXPECT_EQ(ReadAll(Path("out.log")), std::string("one\ntwo\nthree \0 four\nfive", 25));

    // Four lines with a prefix of two bytes add 8 to the 25. The last line stays without a line
    // feed, unlike in a merge by time.
    MergeJob prefixed = Job({"a", "b"}, {"A:", "B:"});
    prefixed.mode = 1;
    ASSERT_TRUE(RunMerge(prefixed));
    EXPECT_EQ(ReadAll(Path("out.log")), std::string("A:one\nA:two\nB:three \0 four\nB:five", 33));
}

TEST_F(MergeJobTest, AppendFileGivesEachLineItsPrefixOnceAcrossReads) {
    // Lines that cross the 8-byte reads, one longer than the buffer, a last one without a line feed.
    WriteFile(Path("in"), "abc\ndefghijkl\nm\nnopqrstuvwxyz0123\nend");
    const int fd = ::open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    {
        // The inner scope ends the writer before the file is read: with a buffer of 16 bytes,
        // output may still be pending until then.
        BufferedFileWriter w(fd, true, 16);
        char buffer[8 + 2];
        const std::string prefix = "> ";
        // The first read ends after defg, so hijkl must come without a prefix; the second ends
        // right after a line feed, so the prefix is due at the start of the third.
        EXPECT_TRUE(w.AppendFile(buffer, 8, Orvik::fromUtf8(Path("in")), &prefix));
        EXPECT_FALSE(w.AppendFile(buffer, 8, Orvik::fromUtf8(Path("missing")), &prefix));
    }
    EXPECT_EQ(ReadAll(Path("out")), "> abc\n> defghijkl\n> m\n> nopqrstuvwxyz0123\n> end");
}

TEST_F(MergeJobTest, RefusesAnOutputThatIsAnInput) {
    const std::string content = "2026-01-01 10:00:00 keep me\n";
    WriteFile(Path("in"), content);
    // Neither link has the path of the input, yet both lead to the same file, so comparing names
    // would miss them and creating the output would empty the input.
    ASSERT_EQ(::link(Path("in").c_str(), Path("hard").c_str()), 0);
    ASSERT_EQ(::symlink(Path("in").c_str(), Path("soft").c_str()), 0);
    for (const char* out : {"in", "hard", "soft"}) {
        MergeJob job = Job({"in"});
        job.outputPath = Orvik::fromUtf8(Path(out));
        EXPECT_FALSE(RunMerge(job)) << out;
        EXPECT_NE(job.error.find(u"one of the inputs"), std::u16string::npos);
        EXPECT_EQ(ReadAll(Path("in")), content) << out;
    }
}

TEST_F(MergeJobTest, FailuresAreReported) {
    WriteFile(Path("in"), "2026-01-01 10:00:00 x\n");
    WriteFile(Path("plain"), "no stamps at all\n");
    struct Case {
        const char* name;
        std::vector<std::string> inputs;
        std::string output;
        const char16_t* error;
    };
    // /dev/full can be opened but fails writes with the no space error. A case without an output
    // keeps out.log, and the texts are matched as parts of the message.
    const Case cases[] = {
        {"no_inputs", {}, "", u"no input files"},
        {"no_pattern", {"plain"}, "", u"no input file holds a time stamp"},
        {"full_disk", {"in"}, "/dev/full", u"No space left"},
        {"no_folder", {"in"}, "missing/dir/out", u"cannot create"},
    };
    for (const Case& c : cases) {
        MergeJob job = Job(c.inputs);
        if (!c.output.empty())
            job.outputPath = Orvik::fromUtf8(c.output[0] == '/' ? c.output : Path(c.output));
        EXPECT_FALSE(RunMerge(job)) << c.name;
        EXPECT_NE(job.error.find(c.error), std::u16string::npos)
            << c.name << ": " << Orvik::toUtf8(job.error);
    }
}

// Polls for up to 20 s.
template <class F>
bool Eventually(F f) {
    for (int i = 0; i < 400; ++i) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(MergeJobTest, FollowFromTheEndTakesOnlyNewLines) {
    WriteFile(Path("a"), "2026-01-01 10:00:00 old a\n");
    WriteFile(Path("b"), "2026-01-01 10:00:00 old b\n");
    MergeJob job = Job({"a", "b"});
    job.follow = true;
    job.startAtEnd = true;
    job.idleTimeout = 50;
    std::atomic<std::uint8_t> stop{0};
    job.stop = &stop;
    std::atomic<std::uint16_t> progress{0};
    job.progress = &progress;
    bool result = true;
    std::thread merge([&] { result = RunMerge(job); });
    // A failed ASSERT returns from the test early, and destroying a std::thread that is still
    // joinable ends the process. This object is declared after the thread and so destroyed before
    // it: it sets the stop flag and joins.
    struct Joiner {
        std::atomic<std::uint8_t>& stop;
        std::thread& t;
        ~Joiner() {
            stop = 1;
            if (t.joinable()) t.join();
        }
    } joiner{stop, merge};
    // The merge loop reports 20 % and more once every input is open at its end.
    ASSERT_TRUE(Eventually([&] { return progress.load() >= 20; }));
    // Appended only now, because a line written before the merge has taken its start position
    // would count as old.
    AppendFile(Path("a"), "2026-01-01 11:00:00 new a\n");
    ASSERT_TRUE(Eventually([&] { return ReadAll(Path("out.log")) == "2026-01-01 11:00:00 new a\n"; }))
        << ReadAll(Path("out.log"));
    AppendFile(Path("b"), "2026-01-01 12:00:00 new b\n");
    // The stop comes right after the append, so whether the line of b is written is left open; the
    // check below looks only at the start of the output.
    stop = 1;
    merge.join();
    EXPECT_FALSE(result);  // a following merge ends only by its stop flag
    const std::string out = ReadAll(Path("out.log"));
    EXPECT_EQ(out.find("old"), std::string::npos);
    EXPECT_EQ(out.rfind("2026-01-01 11:00:00 new a\n", 0), 0u);
}

// The ids of this process's threads, from /proc.
std::set<std::string> Threads() {
    std::set<std::string> ids;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ids.insert(e->d_name);
        ::closedir(dir);
    }
    return ids;
}

// Makes a job on the heap that the caller does not delete: the last StopMergeWorker does.
MergeWorkerJob* WorkerJob(const std::vector<std::string>& inputs, const std::string& output) {
    auto* job = new MergeWorkerJob;
    job->outputPath = Orvik::fromUtf8(output);
    for (const std::string& in : inputs) job->inputs.push_back(Orvik::fromUtf8(in));
    job->patterns = {kPattern};
    job->idleTimeout = 50;
    return job;
}

TEST_F(MergeJobTest, WorkersShareOneThreadUntilTheLastUserStops) {
    WriteFile(Path("a"), "2026-01-01 10:00:00 a\n");
    MergeWorkerJob* job = WorkerJob({Path("a")}, Path("out.log"));
    // A sanitizer starts a thread of its own with the first thread of the process.
    std::thread([] {}).join();
    // Taken just before the start, so that threads found later and not in this set belong to the
    // worker.
    const std::set<std::string> before = Threads();
    ASSERT_TRUE(StartMergeWorker(job));
    const std::thread::id first = job->thread.get_id();
    ASSERT_TRUE(StartMergeWorker(job));
    EXPECT_EQ(job->thread.get_id(), first);
    EXPECT_EQ(MergeWorkerUseCount(job), 2);
    std::vector<std::string> started;
    for (const std::string& id : Threads())
        if (!before.count(id)) started.push_back(id);
    ASSERT_EQ(started.size(), 1u) << "one thread for both users";
    const auto runs = [&] { return Threads().count(started[0]) != 0; };
    ASSERT_TRUE(Eventually([&] { return ReadAll(Path("out.log")) == "2026-01-01 10:00:00 a\n"; }));

    StopMergeWorker(job);
    EXPECT_EQ(MergeWorkerUseCount(job), 1);
    EXPECT_FALSE(job->finished.load()) << "one user is left";
    EXPECT_TRUE(runs());
    AppendFile(Path("a"), "2026-01-01 11:00:00 b\n");
    ASSERT_TRUE(Eventually([&] { return ReadAll(Path("out.log")).size() == 44; }))
        << "the merge still follows for the user that is left";

    StopMergeWorker(job);  // joins and deletes the job
    // From here on job points to a deleted object. It serves the calls below as a key to look up
    // and must not be dereferenced.
    EXPECT_EQ(MergeWorkerUseCount(job), 0);
    // The joined thread leaves the list a moment after its join.
    EXPECT_TRUE(Eventually([&] { return !runs(); })) << "the merge thread ended";
    // A stop of a job the registry no longer holds changes nothing.
    EXPECT_TRUE(StopMergeWorker(job));
}

// Clear and Resume of the views restart the shared merge: cleared it writes only what the inputs
// gain from then on, resumed everything again.
TEST_F(MergeJobTest, RestartedWorkersClearAndResume) {
    WriteFile(Path("a"), "2026-01-01 10:00:00 a1\n2026-01-01 10:00:02 a2\n");
    WriteFile(Path("b"), "2026-01-01 10:00:01 b1\n");
    MergeWorkerJob* job = WorkerJob({Path("a"), Path("b")}, Path("out.log"));
    EXPECT_FALSE(RestartMergeWorker(job, true)) << "not started yet";
    ASSERT_TRUE(StartMergeWorker(job));
    const std::string merged = "2026-01-01 10:00:00 a1\n2026-01-01 10:00:01 b1\n2026-01-01 10:00:02 a2\n";
    ASSERT_TRUE(Eventually([&] { return ReadAll(Path("out.log")) == merged; })) << ReadAll(Path("out.log"));

    ASSERT_TRUE(RestartMergeWorker(job, true));
    EXPECT_TRUE(job->cleared.load());
    // The merge reads on from the inputs' ends once it has opened them.
    ASSERT_TRUE(Eventually([&] { return job->progress.load() >= 20; }));
    EXPECT_EQ(ReadAll(Path("out.log")), "");
    // Waiting for the progress above matters: appended earlier, b2 could fall before the end from
    // which the merge reads on.
    AppendFile(Path("b"), "2026-01-01 10:00:03 b2\n");
    ASSERT_TRUE(Eventually([&] { return ReadAll(Path("out.log")) == "2026-01-01 10:00:03 b2\n"; }))
        << ReadAll(Path("out.log"));

    // Resuming reads the inputs from their start, so the lines from before the clear come back,
    // with b2 last by its time.
    ASSERT_TRUE(RestartMergeWorker(job, false));
    EXPECT_FALSE(job->cleared.load());
    ASSERT_TRUE(Eventually([&] { return ReadAll(Path("out.log")) == merged + "2026-01-01 10:00:03 b2\n"; }))
        << ReadAll(Path("out.log"));
    EXPECT_EQ(MergeWorkerUseCount(job), 1) << "a restart counts no user";
    StopMergeWorker(job);
    EXPECT_EQ(MergeWorkerUseCount(job), 0);
}

TEST_F(MergeJobTest, QuickInfoNamesTheFirstPatternFound) {
    auto utf16 = [](const std::string& s) {
        std::string bytes;
        for (char c : s) bytes += {c, '\0'};
        return bytes;
    };
    struct Case {
        const char* name;
        std::string content;
        std::int32_t index;
    };
    // The index refers to the pattern list given below, date and time before time alone. A full
    // stamp also holds a clock, yet 0 is expected for it; -1 means that no pattern was found.
    const Case cases[] = {
        {"clock", "12:34:56 started\n", 1},
        {"date_and_clock", "2026-12-31 12:34:56 started\n", 0},
        {"after_mark",
         "\xEF\xBB\xBF"
         "2026-12-31 12:34:56 x\n",
         0},
        {"utf16", "\xFF\xFE" + utf16("2026-12-31 12:34:56 x\r\n"), 0},
        {"utf16_clock", "\xFF\xFE" + utf16("12:34:56 x\r\n"), 1},
        {"none", "no time here\n", -1},
    };
    for (const Case& c : cases) {
        WriteFile(Path("q"), c.content);
        const QuickInfo q(Path("q"), {u"YYYY-MM-DD hh:mm:ss", u"hh:mm:ss"});
        EXPECT_EQ(q.patternIndex, c.index) << c.name;
    }
}

TEST_F(MergeJobTest, MergedFileForAppending) {
    WriteFile(Path("one.log"), "a\n");
    WriteFile(Path("two.log"),
              "\xEF\xBB\xBF"
              "b\n");
    VirtualLineFile base(false, Path("one.log"), 4096, 250, true, false);
    auto merged = VirtualLineFile::CreateMergedFile(
        base, {Orvik::fromUtf8(Path("one.log")), Orvik::fromUtf8(Path("two.log"))}, nullptr, nullptr);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetSettings().pageSize, base.GetSettings().pageSize);
    EXPECT_EQ(ReadAll(merged->GetPath()), "a\nb\n");
    const std::string mergedPath = merged->GetPath();
    merged.reset();
    ::unlink(mergedPath.c_str());

    // Counting folder entries before and after shows that a failed merge leaves no partial file
    // there.
    const auto before = std::distance(std::filesystem::directory_iterator(m_dir), {});
    EXPECT_EQ(VirtualLineFile::CreateMergedFile(base, {Orvik::fromUtf8(Path("missing"))}, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), before);
}

// The append runs on a worker while the view's thread keeps using the file it appends to.
TEST_F(MergeJobTest, MergedFileWhileTheFileIsInUse) {
    WriteFile(Path("one.log"), "a\n");
    WriteFile(Path("two.log"), "b\n");
    VirtualLineFile base(false, Path("one.log"), 4096, 250, true, false);
    std::atomic<bool> done{false};
    std::unique_ptr<VirtualLineFile> merged;
    // The worker writes merged, a plain pointer; it is read after join(), which makes the write
    // visible to this thread.
    std::thread worker([&] {
        merged = VirtualLineFile::CreateMergedFile(
            base, {Orvik::fromUtf8(Path("one.log")), Orvik::fromUtf8(Path("two.log"))}, nullptr, nullptr);
        done = true;
    });
    // Switches between 100 and 200 ms so that a setting of the base file keeps changing while the
    // worker uses it.
    for (std::int32_t ms = 100; !done; ms = ms == 100 ? 200 : 100) base.SetUpdateInterval(ms);
    worker.join();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(ReadAll(merged->GetPath()), "a\nb\n");
    ::unlink(merged->GetPath().c_str());
}

}  // namespace

// A job used once and filled again: every field is the new run's, nothing of the last run stays.
TEST_F(MergeJobTest, InitMergeJobFillsEveryFieldForANewRun) {
    WriteFile(Path("a"), "2026-01-01 10:00:02 a\n");
    WriteFile(Path("b"), "2026-01-01 10:00:01 b\n");
    MergeJob job = Job({"a"});
    // Mode, follow and startAtEnd get values that the refill must replace. The first run still
    // returns, since with mode 1 following does not keep it going.
    job.mode = 1;
    job.follow = job.startAtEnd = true;
    ASSERT_TRUE(RunMerge(job));
    // Values planted by hand, so that a field the refill forgets is seen in the table below.
    job.totalSize = 77;
    job.error = u"left over";

    std::atomic<std::uint8_t> stop{0};
    std::atomic<std::uint16_t> progress{0};
    const MergeJob fresh = Job({"a", "b"});
    const std::u16string out = Orvik::fromUtf8(Path("merged.log"));
    EXPECT_EQ(
        &InitMergeJob(job, out, fresh.inputs, {kPattern}, u"CP1252", false, false, 0, 250, &progress, &stop),
        &job);
    // The conditions are evaluated while the table is built, so they describe the job before its
    // second run. The writer's checks test the pointer first.
    const struct {
        const char* field;
        bool holds;
    } cases[] = {
        {"patterns", job.patterns == std::vector<std::u16string>{kPattern}},
        {"inputs", job.inputs.size() == 2 && job.inputs[1].name == fresh.inputs[1].name &&
                       job.inputs[1].size == fresh.inputs[1].size},
        {"idle timeout", job.idleTimeout == 250},
        {"output", job.outputPath == out},
        {"encoding", job.encodingName == u"CP1252"},
        {"options and mode", !job.follow && !job.startAtEnd && job.mode == 0},
        {"stop flag", job.stop == &stop},
        {"bytes processed", job.totalSize == 0},
        {"progress", job.progress == &progress},
        {"error", job.error.empty()},
        {"writer without a file", job.writer && job.writer->Handle() == -1 && !job.writer->OwnsHandle()},
        {"writer's buffer", job.writer && job.writer->HasBuffer() &&
                                job.writer->Capacity() == MergeJob::kWriterCapacity &&
                                job.writer->Pending() == 0},
        {"result lists", job.active.empty() && job.waiting.empty()},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.holds) << c.field;

    // The filled job runs: the output is created in place of the writer without a file.
    ASSERT_TRUE(RunMerge(job)) << Orvik::toUtf8(job.error);
    // The entry of b is the earlier one, so this order shows a merge by time over both inputs
    // instead of the concatenation of the first run.
    EXPECT_EQ(ReadAll(Path("merged.log")), "2026-01-01 10:00:01 b\n2026-01-01 10:00:02 a\n");
}
