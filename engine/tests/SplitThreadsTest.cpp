/*
 * Runs whole thread splits on small generated files and compares every listed output with the
 * expected text. Most tests go through Split, which writes the source, opens it as a
 * VirtualLineFile, calls SplitThreads and returns the outputs by file name, leaving the failures
 * in m_failures. The outputs land in the engine's temporary folder, which the fixture moves below
 * the test's own folder. Text before the first marker belongs to no thread and appears in no
 * output.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/EngineTuning.h"
#include "engine/ThreadSplitSettings.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "testsupport/RecordingView.h"

using namespace vuna;
using namespace std::string_literals;

namespace {

using Outputs = std::map<std::string, std::string>;  // file name -> content

// The bytes of the text in UTF-16 little endian (the machine's order).
std::string Wide(const std::string& text) {
    // Works on the raw bytes of the units, so a NUL byte in every ASCII unit is part of the
    // result; the explicit size keeps them.
    const std::u16string units = Orvik::fromUtf8(text);
    return {reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)};
}

class SplitThreadsTest : public TestFolder {
protected:
    // The base class has to run first: it sets TMPDIR, which the temporary folder is then derived
    // from.
    void SetUp() override {
        TestFolder::SetUp();
        FileSystem::setTempFolder(u"");  // the private folder under this test's TMPDIR
        m_out = Orvik::toUtf8(FileSystem::getTempFolder());
    }
    // The base class restores TMPDIR before the folder is reset, so that the engine does not keep
    // pointing into the folder just removed.
    void TearDown() override {
        TestFolder::TearDown();
        FileSystem::setTempFolder(u"");
    }

    // Splits a file of the content; the outputs by file name, read back from the listed paths.
    Outputs Split(const std::string& content, ThreadSplitSettings settings,
                  const std::string& name = "server.log", std::atomic<bool>* cancel = nullptr,
                  VirtualLineFileCallback* callback = nullptr) {
        // The source is rewritten on each call, so a test may split several texts under the same
        // name one after another.
        const std::string path = Path(name);
        WriteFile(path, content);
        VirtualLineFile file(false, path, 262144, 250, true, false);
        file.Open(callback, false, {}, false, true);
        std::atomic<std::uint16_t> percent{0};
        const std::vector<std::u16string> paths = file.SplitThreads(settings, &percent, cancel);
        // Copied out because file ends with this function.
        m_failures = file.GetThreadSplitFailures();
        // Holds for every way a split can end here, including a cancelled one and one whose
        // pattern does not compile.
        EXPECT_EQ(percent.load(), 100);
        Outputs outputs;
        for (const std::u16string& p : paths) {
            const std::string utf8 = Orvik::toUtf8(p);
            // rfind with position 0 tests for a prefix. The next line relies on it when it cuts
            // the folder and the slash off the path.
            EXPECT_EQ(utf8.rfind(m_out + "/", 0), 0u) << utf8;
            outputs[utf8.substr(m_out.size() + 1)] = ReadAll(utf8);
        }
        return outputs;
    }

    // Where the engine writes its outputs, without a slash at the end.
    std::string m_out;
    // Failures of the latest Split call only; the next call overwrites them.
    std::vector<std::u16string> m_failures;
};

// Keeps the default pattern. No ids means that every thread is written, and block 0 forces no
// block size. The result is not yet prepared; the tests pass it to SplitThreads as it is.
ThreadSplitSettings Settings(bool omit = false, std::vector<std::u16string> ids = {},
                             std::uint64_t block = 0) {
    ThreadSplitSettings s;
    s.omitMarkerLines = omit;
    s.ids = std::move(ids);
    s.blockSize = block;
    return s;
}

// Neither "[5] no marker" nor "[17a]" is a marker: the first comes before any thread and is lost,
// the second stays as text of thread 17. Omitting marker lines therefore removes "[17]" but keeps
// "[17a]". Both sections of 17 end up in one file, in source order.
TEST_F(SplitThreadsTest, MarkersSwitchTheThreadOfTheFollowingLines) {
    const std::string text = "before 1\n[5] no marker\n[17]\na\nb\n[4]\nc\n[17]\nd\n[17a]\ne\n";
    struct Case {
        const char* name;
        ThreadSplitSettings settings;
        Outputs want;
    };
    const Case cases[] = {
        {"every thread",
         Settings(),
         {{"server.17.log", "[17]\na\nb\n[17]\nd\n[17a]\ne\n"}, {"server.4.log", "[4]\nc\n"}}},
        {"omitted marker lines",
         Settings(true),
         {{"server.17.log", "a\nb\nd\n[17a]\ne\n"}, {"server.4.log", "c\n"}}},
        {"only 17", Settings(false, {u"17"}), {{"server.17.log", "[17]\na\nb\n[17]\nd\n[17a]\ne\n"}}},
        {"only 4, omitted", Settings(true, {u"4"}), {{"server.4.log", "c\n"}}},
        {"an id that never occurs", Settings(false, {u"99"}), {}},
    };
    for (const Case& c : cases) {
        // Outputs of earlier cases stay in the folder. They do not disturb the comparison because
        // Split reads only the paths that this run listed.
        EXPECT_EQ(Split(text, c.settings), c.want) << c.name;
        EXPECT_TRUE(m_failures.empty()) << c.name;
    }
}

TEST_F(SplitThreadsTest, BuiltInMarkerEdges) {
    struct Case {
        const char* name;
        std::string text;
        Outputs want;
    };
    // Line ends are copied as they are, and a last line without one gets none added. An empty id
    // leaves two dots side by side, "server." + "" + ".log". A blank or letter next to the
    // brackets makes the line plain text, so " [2]", "[2] " and "[2]x" all stay in thread 1.
    const Case cases[] = {
        {"CR LF file",
         "x\r\n[17]\r\na\r\n[4]\r\nb\r\n",
         {{"server.17.log", "[17]\r\na\r\n"}, {"server.4.log", "[4]\r\nb\r\n"}}},
        {"no marker at all", "a\nb\n[x]\n", {}},
        {"marker is the last line", "[3]", {{"server.3.log", "[3]"}}},
        {"unterminated last line", "[3]\nlast", {{"server.3.log", "[3]\nlast"}}},
        {"empty id", "[]\na\n[2]\nb\n", {{"server..log", "[]\na\n"}, {"server.2.log", "[2]\nb\n"}}},
        {"text around the brackets",
         "[1]\na\n [2]\n[2] \n[2]x\n",
         {{"server.1.log", "[1]\na\n [2]\n[2] \n[2]x\n"}}},
        {"empty lines and NUL bytes",
         "[1]\n\n\0z\n[2]\n\n"s,
         {{"server.1.log", "[1]\n\n\0z\n"s}, {"server.2.log", "[2]\n\n"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.text, Settings()), c.want) << c.name;
}

TEST_F(SplitThreadsTest, RegularExpressionMarkers) {
    struct Case {
        const char* name;
        const char16_t* pattern;
        std::string text;
        Outputs want;
    };
    // The id is the first group; a group that is missing or took no part gives the empty id, as
    // "Tx" does. A match inside a line moves the whole line, so "at tid=7 go" goes to thread 7
    // with the words before the match. In the last case the dollar is a character to match, so
    // "id2" is no marker and stays in thread 1.
    const Case cases[] = {
        // The final "$" also holds before the CR of a CR LF line.
        {"final anchor before CR",
         u"^Thread (\\w+)$",
         "x\r\nThread ab\r\n1\r\nThread cd\r\n2\r\n",
         {{"server.ab.log", "Thread ab\r\n1\r\n"}, {"server.cd.log", "Thread cd\r\n2\r\n"}}},
        // Without a group every marker names the empty id.
        {"no group", u"^--$", "--\na\n--\r\nb\n", {{"server..log", "--\na\n--\r\nb\n"}}},
        {"group that took no part",
         u"^T(?:(\\d+)|x)$",
         "T5\na\nTx\nb\n",
         {{"server.5.log", "T5\na\n"}, {"server..log", "Tx\nb\n"}}},
        {"marker inside a line",
         u"tid=(\\d+)",
         "pre\nat tid=7 go\na\ntid=8\nb\n",
         {{"server.7.log", "at tid=7 go\na\n"}, {"server.8.log", "tid=8\nb\n"}}},
        {"escaped dollar stays literal",
         u"^id(\\d)\\$",
         "id1$\na\nid2\nb\n",
         {{"server.1.log", "id1$\na\nid2\nb\n"}}},
    };
    for (const Case& c : cases) {
        ThreadSplitSettings s;
        s.pattern = c.pattern;
        EXPECT_EQ(Split(c.text, s), c.want) << c.name;
    }
}

TEST_F(SplitThreadsTest, VanishedFileIsReported) {
    const std::string path = Path("gone.log");
    WriteFile(path, "[1]\na\n");
    VirtualLineFile file(false, path, 262144, 250, true, false);
    file.Open(nullptr, false, {}, false, true);
    // A descriptor that is already open could still read an unlinked file, so the expected failure
    // shows that the split goes by the path again.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // The progress value and the cancel flag are optional; null is passed for both.
    EXPECT_TRUE(file.SplitThreads(Settings(), nullptr, nullptr).empty());
    ASSERT_EQ(file.GetThreadSplitFailures().size(), 1u);
    EXPECT_NE(Orvik::toUtf8(file.GetThreadSplitFailures()[0]).find("gone.log"), std::string::npos);
}

TEST_F(SplitThreadsTest, PatternThatDoesNotCompileIsReported) {
    ThreadSplitSettings s;
    // The group is never closed. The split must list no output and report a single failure.
    s.pattern = u"^(\\d+$";
    EXPECT_TRUE(Split("(1\na\n", s).empty());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_NE(Orvik::toUtf8(m_failures[0]).find("does not compile"), std::string::npos);
}

// Sections much longer than a block: every chunk border gets back exactly the line feed it lost,
// and a CR before it is not doubled.
TEST_F(SplitThreadsTest, SectionsOverManyChunksComeOutWhole) {
    for (const char* end : {"\n", "\r\n"}) {
        std::string text = "pre" + std::string(end);
        std::string t17, t4;
        for (int s = 0; s < 6; ++s) {
            // Even sections go to thread 17 and odd ones to 4. With LF line ends a section of 17
            // has 3195 bytes: 5 for the marker, then 10 * 9 + 90 * 10 + 200 * 11 for the lines.
            const bool is17 = s % 2 == 0;
            std::string section = std::string(is17 ? "[17]" : "[4]") + end;
            for (int i = 0; i < 300; ++i)
                section += "line " + std::to_string(s) + " " + std::to_string(i) + end;
            text += section;
            (is17 ? t17 : t4) += section;
        }
        // With 64 bytes a section spans about 50 blocks, so most chunks contain no marker. With
        // 4096 a block is longer than a section, and markers fall inside the chunks.
        for (const std::uint64_t block : {64ull, 1000ull, 4096ull}) {
            const Outputs want = {{"server.17.log", t17}, {"server.4.log", t4}};
            EXPECT_EQ(Split(text, Settings(false, {}, block)), want)
                << "block " << block << " CR " << (end[0] == '\r');
        }
    }
}

// A thread that is not split out stays dropped across chunk borders, and so does one of an
// empty id across borders: neither leaks into the thread before it.
TEST_F(SplitThreadsTest, DroppedAndEmptyIdsHoldAcrossChunks) {
    std::string text = "[17]\na\n[4]\n";
    // These lines take 4390 bytes, more than 17 blocks of 256, so many chunks hold nothing but
    // text of the dropped thread.
    for (int i = 0; i < 500; ++i) text += "four " + std::to_string(i) + "\n";
    text += "[17]\nb\n[]\n";
    std::string empty = "[]\n";
    for (int i = 0; i < 500; ++i) empty += "none " + std::to_string(i) + "\n";
    // The marker "[]\n" is already in text, so its 3 bytes are skipped here. They stay in empty,
    // which is also the expected output.
    text += empty.substr(3) + "[17]\nc\n";
    EXPECT_EQ(Split(text, Settings(false, {u"17"}, 256)),
              (Outputs{{"server.17.log", "[17]\na\n[17]\nb\n[17]\nc\n"}}));
    const Outputs all = Split(text, Settings(false, {}, 256));
    EXPECT_EQ(all.at("server.17.log"), "[17]\na\n[17]\nb\n[17]\nc\n");
    EXPECT_EQ(all.at("server..log"), empty);
}

TEST_F(SplitThreadsTest, OneAndManyWorkersWriteTheSame) {
    std::string text = "head\n";
    unsigned seed = 7;
    for (int s = 0; s < 3000; ++s) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same text on every run. The first
        // step turns 7 into 3429651764: its top four bits make the id 12, and (seed >> 16) % 25
        // gives 7 lines.
        seed = seed * 1103515245u + 12345u;
        text += "[" + std::to_string(seed >> 28) + "]\n";
        const unsigned lines = (seed >> 16) % 25;
        for (unsigned i = 0; i < lines; ++i)
            text += "t" + std::to_string(seed >> 28) + " line " + std::to_string(i) + "\n";
    }
    ThreadSplitSettings one = Settings(false, {}, 4096);
    one.workerThreads = 1;
    ThreadSplitSettings many = one;
    many.workerThreads = 8;
    const Outputs a = Split(text, one);
    // The top four bits allow the ids 0 to 15, and 3000 sections are enough for all of them to
    // occur.
    EXPECT_EQ(a.size(), 16u);
    // Each line names its thread and its number, so a line that is lost, misplaced or out of order
    // changes the comparison.
    EXPECT_EQ(Split(text, many), a);
}

// Whatever a macro stored in the tuning values, the split reads what it can allocate and writes
// the same files.
TEST_F(SplitThreadsTest, ExtremeTuningValuesSplitTheSame) {
    std::string text = "head\n";
    for (int s = 0; s < 400; ++s) text += "[" + std::to_string(s % 5) + "]\nline " + std::to_string(s) + "\n";
    // Taken before the tuning values change, as the reference for all runs below.
    const Outputs want = Split(text, Settings(false, {}, 0));
    ASSERT_EQ(want.size(), 5u);
    // Puts a tuning value back when it goes out of scope. The values are global, so later tests in
    // the same process would otherwise run with the extremes.
    struct Saved {
        std::atomic<std::uint64_t>& value;
        std::uint64_t before;
        ~Saved() { value.store(before); }
    };
    const Saved saved[] = {{EngineTuning::FindBlockSize, EngineTuning::FindBlockSize.load()},
                           {EngineTuning::FindBlockCount, EngineTuning::FindBlockCount.load()},
                           {EngineTuning::FindBlockDivider, EngineTuning::FindBlockDivider.load()},
                           {EngineTuning::SplitBufferSize, EngineTuning::SplitBufferSize.load()}};
    for (const std::uint64_t extreme : {std::uint64_t(4294967295u), std::uint64_t(0)}) {
        // Has to loop by reference: the destructor of a copy would at once store the old value
        // again.
        for (const Saved& s : saved) s.value.store(extreme);
        // Block 64 sets a size in the settings, while 0 sets none, so both ways of arriving at a
        // block size meet the extreme values.
        for (const std::uint64_t block : {0ull, 64ull}) {
            EXPECT_EQ(Split(text, Settings(false, {}, block)), want) << extreme << " block " << block;
            EXPECT_TRUE(m_failures.empty());
        }
    }
}

TEST_F(SplitThreadsTest, Utf16FileKeepsItsMarkAndUnits) {
    // FF FE is the byte order mark of UTF-16 little endian. It stands before the first marker,
    // where text is normally dropped, yet every output must begin with it.
    const std::string text = "\xFF\xFE" + Wide("x\r\n[17]\r\na\r\n[4]\r\nb\n[17]\r\nc");
    const Outputs want = {{"server.17.log", "\xFF\xFE" + Wide("[17]\r\na\r\n[17]\r\nc")},
                          {"server.4.log", "\xFF\xFE" + Wide("[4]\r\nb\n")}};
    EXPECT_EQ(Split(text, Settings()), want);
    // 16 bytes are 8 units, hardly more than the 6 of a "[17]\r\n" line, so the text is spread
    // over several chunks.
    EXPECT_EQ(Split(text, Settings(false, {}, 16)), want);
    ThreadSplitSettings regex;
    regex.pattern = u"^\\[(\\d+)\\]\\s*$";
    // Omitting takes away the whole marker line with its CR LF, so only "a\r\n" and "c" remain for
    // thread 17.
    regex.omitMarkerLines = true;
    EXPECT_EQ(Split(text, regex), (Outputs{{"server.17.log", "\xFF\xFE" + Wide("a\r\nc")},
                                           {"server.4.log", "\xFF\xFE" + Wide("b\n")}}));
}

TEST_F(SplitThreadsTest, OutputNamesFollowTheSourceName) {
    // The id goes before the last dot of the source name, or to the end if there is none. A
    // percent sign in the source name is kept and not read as a format; only those in ids are
    // escaped.
    const std::string text = "[1]\na\n";
    EXPECT_EQ(Split(text, Settings(), "trace").begin()->first, "trace.1");
    EXPECT_EQ(Split(text, Settings(), "a.b.log").begin()->first, "a.b.1.log");
    EXPECT_EQ(Split(text, Settings(), "100%d.log").begin()->first, "100%d.1.log");
}

// Ids come from the file: none may lead out of the temporary folder or onto another id's file.
TEST_F(SplitThreadsTest, UnsafeIdsStayInsideTheFolder) {
    ThreadSplitSettings s;
    // The group takes the whole rest of the line, so slashes, dots, control characters and nothing
    // at all become ids.
    s.pattern = u"^T=(.*)$";
    const std::string text =
        "T=../../evil\na\nT=/etc/x\nb\nT=..\nc\nT=%2F\nd\nT=\x01z\ne\nT=.\nf\nT=\ng\nT=n\0ul\nh\n"s;
    const Outputs got = Split(text, s);
    // A slash becomes %2F and a percent sign %25, so the ids "/" and "%2F" could not meet in one
    // name. Dots stay as they are: behind "server." they are part of a longer name and no longer
    // mean a folder.
    const Outputs want = {{"server...%2F..%2Fevil.log", "T=../../evil\na\n"},
                          {"server.%2Fetc%2Fx.log", "T=/etc/x\nb\n"},
                          {"server....log", "T=..\nc\n"},
                          {"server.%252F.log", "T=%2F\nd\n"},
                          {"server.%01z.log", "T=\x01z\ne\n"},
                          {"server...log", "T=.\nf\n"},
                          {"server..log", "T=\ng\n"},
                          {"server.n%00ul.log", "T=n\0ul\nh\n"s}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(m_failures.empty());
    EXPECT_FALSE(Exists(m_dir + "/evil.log"));
    // Nothing else appeared in the folder or above it.
    std::size_t entries = 0;
    // Counts the regular files directly in the folder; more of them than expected outputs would
    // mean a stray file.
    for (const auto& e : std::filesystem::directory_iterator(m_out)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, want.size());
    struct stat st {};
    ASSERT_EQ(::stat((m_out + "/server.4.log").c_str(), &st), -1);
    ASSERT_EQ(::stat((m_out + "/server.%2Fetc%2Fx.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SplitThreadsTest, LeftoversAtTheOutputPathsAreReplacedOrReported) {
    // An earlier output is replaced; a link is replaced, not followed.
    WriteFile(m_out + "/server.1.log", "old content that is longer\n");
    WriteFile(Path("victim"), "keep\n");
    ASSERT_EQ(::symlink(Path("victim").c_str(), (m_out + "/server.2.log").c_str()), 0);
    // A folder cannot be replaced and an id too long for a file name cannot be written: those
    // outputs fail and are not listed; the others are written.
    ASSERT_EQ(::mkdir((m_out + "/server.3.log").c_str(), 0700), 0);
    // With "server." and ".log" the name has 311 bytes, more than the 255 that common Linux file
    // systems allow.
    const std::string longId(300, '7');
    const Outputs got = Split("[1]\na\n[2]\nb\n[3]\nc\n[" + longId + "]\nd\n", Settings());
    EXPECT_EQ(got, (Outputs{{"server.1.log", "[1]\na\n"}, {"server.2.log", "[2]\nb\n"}}));
    // Had the link been followed, the text of thread 2 would now stand in its target.
    EXPECT_EQ(ReadAll(Path("victim")), "keep\n");
    ASSERT_EQ(m_failures.size(), 2u);
    EXPECT_NE(Orvik::toUtf8(m_failures[0]).find("server.3.log"), std::string::npos);
    EXPECT_NE(Orvik::toUtf8(m_failures[1]).find(longId), std::string::npos);
}

TEST_F(SplitThreadsTest, EventsAndCancel) {
    RecordingView log;
    std::atomic<bool> cancel{false};
    EXPECT_EQ(Split("[1]\na\n", Settings(), "server.log", &cancel, &log).size(), 1u);
    // The flag is already set when the second run starts. It still sends a start and a finish
    // event but lists no output, although the file of the first run is still there.
    cancel.store(true);
    EXPECT_TRUE(Split("[1]\na\n", Settings(), "server.log", &cancel, &log).empty());
    const std::vector<CallbackEvent> events = log.Events(eAsyncActionType_SplitThreads);
    // Two events for each run: 0 and 1 belong to the complete one, 2 and 3 to the cancelled one.
    ASSERT_EQ(events.size(), 4u);
    const std::string done = Orvik::toUtf8(events[1].text);
    const std::string canceled = Orvik::toUtf8(events[3].text);
    for (int i : {0, 2}) {
        EXPECT_EQ(events[i].kind, eCallbackEvent_AsyncActionStarted);
        EXPECT_EQ(events[i].text, u"Start thread splitting...");
    }
    EXPECT_EQ(events[1].kind, eCallbackEvent_AsyncActionFinished);
    // The time differs from run to run, so only the words before it and the unit behind it are
    // compared.
    EXPECT_EQ(done.rfind("Split finished, used time = ", 0), 0u) << done;
    EXPECT_EQ(done.substr(done.size() - 3), " ms");
    EXPECT_FALSE(events[1].canceled);
    EXPECT_EQ(canceled.rfind("Split finished (canceled), used time = ", 0), 0u) << canceled;
    EXPECT_TRUE(events[3].canceled);
}

// Cancelled part way, every output holds a beginning of what the whole split writes.
TEST_F(SplitThreadsTest, CancelLeavesInOrderBeginnings) {
    std::string text;
    // Makes about 2.5 million bytes, more than 600 blocks of 4096, so that much is left to do when
    // the cancel arrives. Section 0 has id 0, which makes server.0.log the file to wait for.
    for (int s = 0; s < 20000; ++s) {
        text += "[" + std::to_string(s % 5) + "]\n";
        for (int i = 0; i < 10; ++i) text += "line " + std::to_string(s) + " " + std::to_string(i) + "\n";
    }
    const Outputs whole = Split(text, Settings(false, {}, 4096));
    // The stopper waits for server.0.log to appear; one left from the full run would make it
    // cancel at once.
    for (const auto& output : whole) ::unlink((m_out + "/" + output.first).c_str());
    std::atomic<bool> cancel{false};
    ThreadSplitSettings s = Settings(false, {}, 4096);
    // Split has left the source file at this path, so it is opened again without being rewritten.
    // The file is split directly here because the percentage and the paths are handled differently
    // from Split.
    const std::string path = Path("server.log");
    VirtualLineFile file(false, path, 262144, 250, true, false);
    file.Open(nullptr, false, {}, false, true);
    std::atomic<std::uint16_t> percent{0};
    // Stops as soon as the first output exists: far from the end of the file.
    std::thread stopper([&] {
        while (!Exists(m_out + "/server.0.log")) std::this_thread::yield();
        cancel.store(true);
    });
    const auto paths = file.SplitThreads(s, &percent, &cancel);
    // The stopper ends only after it has seen the output, so the join relies on the split having
    // created it.
    stopper.join();
    std::size_t written = 0;
    std::size_t all = 0;
    for (const auto& output : whole) all += output.second.size();
    for (const std::u16string& p : paths) {
        const std::string utf8 = Orvik::toUtf8(p);
        const std::string name = utf8.substr(m_out.size() + 1);
        const std::string got = ReadAll(utf8);
        ASSERT_TRUE(whole.count(name)) << name;
        // Compares the start of the whole output with what was written; text that is longer or
        // differs anywhere gives a value other than 0.
        EXPECT_EQ(whole.at(name).compare(0, got.size(), got), 0) << name;
        written += got.size();
    }
    // Shows that the cancel really cut the work short, as equal sums would mean that the split had
    // finished first.
    EXPECT_LT(written, all);
}

TEST_F(SplitThreadsTest, CollectThreadIds) {
    const std::string path = Path("ids.log");
    // Lines count from 0: "[17]" is on 0 and 3, "[4]" on 2, "Thread q" on 4 and "[]" on 5.
    WriteFile(path, "[17]\nx\n[4]\n[17]\nThread q\n[]\n");
    VirtualLineFile file(false, path, 262144, 250, true, false);
    file.Open(nullptr, false, {}, false, true);
    const std::u16string builtIn = ThreadSplitSettings::kDefaultPattern;
    // The pattern as a regular expression: "[]" has no digits.
    EXPECT_EQ(file.CollectThreadIds(builtIn, {0, 1, 2, 3, 5, 99}),
              (std::vector<std::u16string>{u"17", u"4"}));
    // A pattern without a group still matches, so the result is one empty id and not an empty
    // list.
    EXPECT_EQ(file.CollectThreadIds(u"^Thread", {4}), (std::vector<std::u16string>{u""}));
    // A pattern that does not compile gives an empty list here.
    EXPECT_TRUE(file.CollectThreadIds(u"(", {0}).empty());
    EXPECT_TRUE(file.CollectThreadIds(builtIn, {}).empty());
    EXPECT_TRUE(file.CollectThreadIds(builtIn).empty());  // no focus line
    file.SetFocusLine(2);
    EXPECT_EQ(file.CollectThreadIds(builtIn), (std::vector<std::u16string>{u"4"}));
}

}  // namespace
