/*
 * Checks the log writer by reading its files back from disk. ReadText turns either encoding into
 * UTF-8, and ParseLines splits the generated lines into their counters, which are then compared
 * with the number and length of the lines before them. Timed writing runs on the writer's own
 * thread, so that test steps a fake clock and waits for WaitsBegun before it looks at the file.
 * Every test gets its own folder, which is removed again afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "automation/FileWriterImpl.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Clock.h"

namespace vna {
namespace {

namespace fs = std::filesystem;

// Test time that another thread may read while the test steps it.
class SteppedClock : public plat::Clock {
public:
    uint64_t NowMs() const override { return m_now.load(); }
    void Advance(uint64_t ms) { m_now += ms; }

private:
    // The start value shows up in the results: after the first step of 1000 the lines carry 6000
    // ticks.
    std::atomic<uint64_t> m_now{5000};
};

// Polls about every millisecond and gives up after 20 seconds of real time, so a stuck writer
// fails the test instead of hanging it. The condition runs on the test's thread and may read only
// what is fit to be shared with the writer's thread.
bool WaitUntil(const std::function<bool()>& state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!state()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A file that cannot be opened reads as empty text, just like an empty file. Where the difference
// matters, the tests ask for the file's existence as well.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file's text: UTF-16 little-endian or UTF-8.
std::string ReadText(const fs::path& path, bool utf16) {
    const std::string bytes = ReadBytes(path);
    if (!utf16) return bytes;
    std::u16string text;
    // The low byte comes first: 3D D8 becomes 0xD83D. A single byte left at the end is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return Orvik::toUtf8(text);
}

struct TestLine {
    int openCount;
    unsigned number;
    unsigned long long bytesBefore;
    unsigned long long ticks;
    size_t length;  // characters, with the line end
};

// Every complete test line of the text; a line of another form ends the list.
std::vector<TestLine> ParseLines(const std::string& text) {
    std::vector<TestLine> lines;
    size_t begin = 0;
    // Text after the last line break is not looked at, so a line that is only partly on disk is
    // not counted.
    for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
        const std::string line = text.substr(begin, end - begin);
        int date[7];
        TestLine t{};
        int random = 0, consumed = 0;
        // The twelve values are seven for the date and time plus open count, number, bytes, ticks
        // and random number; %n is not part of sscanf's result. The blank before %n also matches
        // no blank at all, so the character before the stop position is checked separately.
        if (std::sscanf(line.c_str(), "[%4d-%2d-%2d %2d:%2d:%2d.%3d] %d:%u : %llu %llu %d %n", &date[0],
                        &date[1], &date[2], &date[3], &date[4], &date[5], &date[6], &t.openCount, &t.number,
                        &t.bytesBefore, &t.ticks, &random, &consumed) != 12 ||
            consumed == 0 || line[size_t(consumed) - 1] != ' ')
            break;
        // What follows the last blank must be nothing or one of the two marker words.
        const std::string marker = line.substr(size_t(consumed));
        if (!marker.empty() && marker != "FirstExpression" && marker != "SecondExpression") break;
        // The line break was cut off above and is added again, so that the lengths sum up to
        // positions in the file.
        t.length = line.size() + 2;
        lines.push_back(t);
    }
    return lines;
}

class FileWriterTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep runs side by side out of each other's files. A
        // folder left by an aborted run with the same id is removed first.
        m_dir = fs::temp_directory_path() / ("vuna-writer-" + std::to_string(getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::u16string PathOf(const char* name) const { return Orvik::fromUtf8((m_dir / name).string()); }

    fs::path m_dir;
};

TEST_F(FileWriterTest, TimedLinesCountOnAndCarryTheBytesBefore) {
    SteppedClock clock;
    FileWriterImpl writer(&clock);
    const std::u16string path = PathOf("timed.log");
    writer.CreateFile(path.c_str(), false);
    writer.StartWriting(5, 1000);
    // The clock may only be stepped once the writer is waiting. A step taken earlier would already
    // be part of the time from which the wait is measured, and the first batch would not come.
    ASSERT_TRUE(WaitUntil([&] { return writer.WaitsBegun() >= 1; }));
    for (int tick = 1; tick <= 3; ++tick) {
        clock.Advance(1000);
        // The start of wait number tick + 1 means that the batch for this tick is finished: after
        // tick 1 there are 5 lines, after tick 3 there are 15.
        ASSERT_TRUE(WaitUntil([&] { return writer.WaitsBegun() >= uint64_t(tick + 1); }));
        ASSERT_EQ(ParseLines(ReadText(Orvik::toUtf8(path), false)).size(), size_t(tick * 5));
    }
    writer.Close(false);

    const std::vector<TestLine> lines = ParseLines(ReadText(Orvik::toUtf8(path), false));
    ASSERT_EQ(lines.size(), 15u);
    unsigned long long bytes = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].number, i);
        EXPECT_EQ(lines[i].bytesBefore, bytes);
        EXPECT_EQ(lines[i].openCount, 2) << "a UTF-8 writer creates its file twice";
        EXPECT_EQ(lines[i].ticks, 5000 + 1000 * (i / 5 + 1));
        // Adding characters gives bytes only because the generated lines are plain ASCII in a
        // UTF-8 file.
        bytes += lines[i].length;
    }
}

TEST_F(FileWriterTest, ResetRestartsTheCountsAndRaisesTheOpenCount) {
    FileWriterImpl writer;
    const std::u16string path = PathOf("reset.log");
    writer.CreateFile(path.c_str(), true);
    writer.WriteLines(3);
    EXPECT_EQ(ParseLines(ReadText(Orvik::toUtf8(path), true)).size(), 3u);
    writer.Reset();
    // A UTF-16 file starts with an open count of 1, and the reset raises it to 2.
    EXPECT_EQ(writer.OpenCount(), 2);
    writer.WriteLines(2);
    const std::vector<TestLine> lines = ParseLines(ReadText(Orvik::toUtf8(path), true));
    ASSERT_EQ(lines.size(), 2u) << "the file was emptied";
    EXPECT_EQ(lines[0].number, 0u);
    EXPECT_EQ(lines[0].bytesBefore, 0u);
    EXPECT_EQ(lines[1].number, 1u);
    EXPECT_EQ(lines[1].bytesBefore, 2 * lines[0].length) << "UTF-16: two bytes a character";
    EXPECT_EQ(lines[0].openCount, 2);
}

TEST_F(FileWriterTest, EncodingsAndTheirOpenCounts) {
    const struct {
        bool unicode;
        int openCount;
        // The UTF-16 line end contains zero bytes, so it is built with an explicit length of 4. A
        // plain literal would end at the first zero.
        std::string lineEnd;
    } cases[] = {{true, 1, std::string("\r\0\n\0", 4)}, {false, 2, "\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unicode);
        FileWriterImpl writer;
        const std::u16string path = PathOf(c.unicode ? "utf16.log" : "utf8.log");
        EXPECT_EQ(writer.CreateFile(path.c_str(), c.unicode), path);
        EXPECT_EQ(writer.OpenCount(), c.openCount);
        writer.WriteLines(1);
        // This line does not have the form of a generated line, so ParseLines stops at it and
        // still returns one line.
        EXPECT_TRUE(writer.WriteLine(u"\u00e9\U0001F600", true));
        writer.Close(false);
        const std::string bytes = ReadBytes(Orvik::toUtf8(path));
        const std::vector<TestLine> lines = ParseLines(ReadText(Orvik::toUtf8(path), c.unicode));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].openCount, c.openCount);
        // Both encodings need six bytes here. The UTF-16 form is E9 00 for the first character and
        // the pair 3D D8, 00 DE for the second, and its zero bytes again call for an explicit
        // length.
        const std::string text =
            c.unicode ? std::string("\xE9\x00\x3D\xD8\x00\xDE", 6) : std::string("\xC3\xA9\xF0\x9F\x98\x80");
        EXPECT_EQ(bytes.substr(bytes.size() - text.size() - c.lineEnd.size()), text + c.lineEnd)
            << "little-endian UTF-16 or UTF-8, no byte-order mark";
        EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE");
    }
}

TEST_F(FileWriterTest, CloseKeepsOrErasesAndLeavesUnflushedText) {
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase);
        FileWriterImpl writer;
        const std::u16string path = PathOf("close.log");
        writer.CreateFile(path.c_str(), false);
        // Neither of the two writes asks for a flush, so the text reaches the file only with
        // Close.
        EXPECT_TRUE(writer.Write(u"held", false));
        EXPECT_TRUE(writer.WriteLine(u" back", false));
        EXPECT_EQ(ReadBytes(Orvik::toUtf8(path)), "") << "still in the buffer";
        writer.Close(erase);
        EXPECT_EQ(fs::exists(Orvik::toUtf8(path)), !erase);
        if (!erase) {
            EXPECT_EQ(ReadBytes(Orvik::toUtf8(path)), "held back\r\n");
        }
        // Closed: writes do nothing and succeed.
        EXPECT_TRUE(writer.Write(u"late", true));
    }
    // CreateFile after Close starts anew.
    FileWriterImpl writer;
    const std::u16string path = PathOf("again.log");
    writer.CreateFile(path.c_str(), true);
    writer.Close(false);
    writer.CreateFile(path.c_str(), true);
    // The open count belongs to the writer and survives Close: it goes from 1 to 2 and does not
    // start over.
    EXPECT_EQ(writer.OpenCount(), 2);
}

TEST_F(FileWriterTest, EmptyPathGoesToTheTemporaryFolder) {
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    // Later the pointer is used only to tell whether the variable was set.
    const char* savedTmp = std::getenv("tmp");
    const std::string saved = savedTmp ? savedTmp : "";
    setenv("tmp", m_dir.c_str(), 1);
    {
        FileWriterImpl writer;
        EXPECT_EQ(writer.CreateFile(nullptr, true), Orvik::fromUtf8((m_dir / "file.txt").string()));
        // A null path and an empty path both lead to the same file.
        EXPECT_EQ(writer.getPath(), writer.CreateFile(u"", true));
        writer.Close(false);
        EXPECT_TRUE(fs::exists(m_dir / "file.txt"));
    }
    // "tmp" is asked first, so it has to be gone before TMPDIR can decide the folder.
    unsetenv("tmp");
    const fs::path other = m_dir / "tmpdir";
    fs::create_directories(other);
    const char* savedTmpDir = std::getenv("TMPDIR");
    const std::string savedDir = savedTmpDir ? savedTmpDir : "";
    setenv("TMPDIR", other.c_str(), 1);
    {
        FileWriterImpl writer;
        EXPECT_EQ(writer.CreateFile(nullptr, true), Orvik::fromUtf8((other / "file.txt").string()));
        writer.Close(true);
    }
    if (savedTmpDir)
        setenv("TMPDIR", savedDir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // Nothing is needed when the variable was not set before, since it was already removed above.
    if (savedTmp) setenv("tmp", saved.c_str(), 1);
}

TEST_F(FileWriterTest, WithoutAFileNothingIsWrittenAndAllSucceeds) {
    FileWriterImpl writer;
    // The missing parent folder is not created, so the writer is left without a file.
    writer.CreateFile(PathOf("no/such/folder/x.log").c_str(), true);
    EXPECT_TRUE(writer.Write(u"x", true));
    EXPECT_TRUE(writer.WriteLine(u"x", false));
    writer.WriteLines(3);
    writer.setPaused(true);
    // Without a file the pause request has no effect, and the writer does not report itself as
    // paused.
    EXPECT_FALSE(writer.getPaused());
    writer.Close(true);
}

}  // namespace
}  // namespace vna
