#include "orvik/DebugMessenger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/CritSect.h"
#include "orvik/DebuggerOutput.h"
#include "orvik/TextConvert.h"

namespace fs = std::filesystem;
using Orvik::DebugMessenger;

namespace {

// Each test case runs in its own process (CTest), but the messenger is process-wide, so every
// fixture resets what it touched.
class DebugLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vuna-log-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "trace.log";
        Orvik::setDebuggerCapture([this](std::u16string_view t) { debugger.emplace_back(t); });
    }
    void TearDown() override {
        log.closeDumpFile();
        log.setFileSizeLimit(0);
        log.setLevel(Orvik::eLevelDebug);
        Orvik::setDebuggerCapture({});
        fs::remove_all(dir);
    }
    void open(bool append = false) { log.openDumpFile(Orvik::fromUtf8(path.string()).c_str(), append); }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The size check comes every hundred messages, counted for the whole process: a fresh process
    // checks the first message, one that ran other tests before within a hundred. Writes text
    // until the check has run (it wrote its line into the log or the backup); returns how often.
    std::size_t writeUntilChecked(const char16_t* text) {
        const fs::path backup = dir / "trace.log_0";
        for (std::size_t n = 1; n <= 100; ++n) {
            log.writeMessage(u"%s", text);
            if (read(path).find("File size exceeded") != std::string::npos ||
                (fs::is_regular_file(backup) && read(backup).find("File size exceeded") != std::string::npos))
                return n;
        }
        return 0;
    }
    static std::vector<std::string> lines(const fs::path& p) {
        std::vector<std::string> out;
        std::istringstream in(read(p));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    DebugMessenger& log = DebugMessenger::getInstance();
    fs::path dir, path;
    std::vector<std::u16string> debugger;
};

const std::string kPrefix = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3} \[[0-9A-F]{8}\] : )";

TEST_F(DebugLog, PrefixAndLevelColumns) {
    open();
    log.setLevel(static_cast<Orvik::eMessageLevel>(7));
    log.writeMessage(u"plain %d", 1);
    log.writeMessage(Orvik::eLevelError, u"err %s", u"x");
    log.writeMessage(Orvik::eLevelWarning, u"warn");
    log.writeMessage(Orvik::eLevelDebug, u"dbg");
    log.writeMessage(static_cast<Orvik::eMessageLevel>(7), u"seven");
    log.writeObjectMessage(u"View", u"scrolled %d", 3);
    log.closeDumpFile();

    const std::vector<std::string> want = {
        kPrefix + R"( none     plain 1)", kPrefix + R"( error\(!\) err x)",
        kPrefix + R"( warning  warn)",    kPrefix + R"( debug    dbg)",
        kPrefix + R"( unknown  seven)",   kPrefix + R"( none     View : scrolled 3)"};
    const auto got = lines(path);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(std::regex_match(got[i], std::regex(want[i]))) << got[i];
    // Levelled and object messages also reach the debugger; the plain one does not.
    EXPECT_EQ(debugger.size(), 5u);
    EXPECT_EQ(debugger.back(), u"View : scrolled 3\n");
}

TEST_F(DebugLog, LevelFiltersOnlyLevelledMessages) {
    open();
    log.setLevel(Orvik::eLevelWarning);
    log.writeMessage(Orvik::eLevelDebug, u"dropped");
    log.writeMessage(Orvik::eLevelWarning, u"kept2");
    log.writeMessage(Orvik::eLevelError, u"kept1");
    log.writeMessage(u"plain ignores level");
    log.closeDumpFile();
    const std::string text = read(path);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find("kept2"), std::string::npos);
    EXPECT_NE(text.find("kept1"), std::string::npos);
    EXPECT_NE(text.find("plain ignores level"), std::string::npos);
}

TEST_F(DebugLog, NothingHappensWithoutFileOrCallback) {
    log.writeMessage(Orvik::eLevelError, u"a");
    log.writeObjectMessage(u"o", u"b");
    log.writeMessageRaw(u"c");
    EXPECT_TRUE(debugger.empty());
    EXPECT_FALSE(log.isActive());

    // A callback alone enables the writes (the debugger gets them), though the log never calls it.
    static int calls = 0;
    log.registerCallback([](const char16_t*, const char16_t*) { ++calls; });
    log.writeMessage(Orvik::eLevelError, u"now %d", 1);
    log.registerCallback(nullptr);
    ASSERT_EQ(debugger.size(), 1u);
    EXPECT_EQ(debugger[0], u"now 1\n");
    EXPECT_EQ(calls, 0);
}

TEST_F(DebugLog, RollOverToBackupEveryHundredMessages) {
    open();
    log.writeMessage(u"before limit");
    log.setFileSizeLimit(1);
    const std::size_t written = writeUntilChecked(u"first");  // the check rolls over
    const fs::path backup = dir / "trace.log_0";
    ASSERT_TRUE(fs::exists(backup));
    const auto old = lines(backup);
    ASSERT_EQ(old.size(), written + 2);
    EXPECT_EQ(old.back(), "File size exceeded -- changing to " + path.string() + " --> " + backup.string());
    EXPECT_EQ(fs::file_size(path), 0u);

    for (int i = 0; i < 99; ++i) log.writeMessage(u"line %d", i);  // not checked
    EXPECT_EQ(lines(path).size(), 99u);
    log.writeMessage(u"hundredth");  // checked: the second roll-over replaces the backup
    EXPECT_EQ(lines(backup).size(), 101u);
    EXPECT_EQ(fs::file_size(path), 0u);
}

// A new limit holds from the next message on, however far the count of the old one had run.
TEST_F(DebugLog, SettingTheLimitChecksTheNextMessage) {
    open();
    log.setFileSizeLimit(1);
    log.writeMessage(u"first");  // rolls over
    const fs::path backup = dir / "trace.log_0";
    for (int i = 0; i < 10; ++i) log.writeMessage(u"line %d", i);
    ASSERT_EQ(lines(path).size(), 10u);
    log.setFileSizeLimit(1);
    log.writeMessage(u"checked");
    EXPECT_EQ(lines(backup).size(), 12u);
    EXPECT_EQ(fs::file_size(path), 0u);

    // Switched off and on again: the same.
    log.writeMessage(u"one");
    log.setFileSizeLimit(0);
    log.writeMessage(u"two");
    log.setFileSizeLimit(1);
    log.writeMessage(u"three");
    EXPECT_EQ(lines(backup).size(), 4u);
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(DebugLog, FailedRollOverRenameKeepsTheLog) {
    fs::create_directories(dir / "trace.log_0" / "busy");  // a rename over a non-empty folder fails
    open();
    log.setFileSizeLimit(1);
    ASSERT_NE(writeUntilChecked(u"precious"), 0u);
    log.writeMessage(u"after");
    log.closeDumpFile();
    const std::string text = read(path);
    EXPECT_NE(text.find("precious"), std::string::npos);
    EXPECT_NE(text.find("File size exceeded"), std::string::npos);
    EXPECT_NE(text.find("after"), std::string::npos);
}

TEST_F(DebugLog, LongMessagesAreWrittenWhole) {
    open();
    const std::u16string big(20000, u'q');
    log.writeMessage(u"%s", big);
    log.writeMessage(Orvik::eLevelError, u"%s", big);
    log.writeObjectMessage(u"obj", u"%s", big);
    log.writeMessageRaw(big.c_str());
    log.closeDumpFile();
    const auto got = lines(path);
    ASSERT_EQ(got.size(), 4u);
    for (const std::string& l : got) EXPECT_NE(l.find(std::string(20000, 'q')), std::string::npos);
}

TEST_F(DebugLog, RawMessagesCarryStopwatchTimes) {
    open();
    log.writeMessageRaw(u"r\u00e9sum\u00e9");
    log.closeDumpFile();
    const std::string text = read(path);
    EXPECT_TRUE(std::regex_match(text, std::regex(kPrefix + " none     r\xc3\xa9sum\xc3\xa9\r\n")));
    ASSERT_EQ(debugger.size(), 3u);
    EXPECT_TRUE(
        std::regex_match(Orvik::toUtf8(debugger[0]), std::regex(R"( *\d+:\d{3}:\d{3} \(dtime = \d+\) )")));
    EXPECT_EQ(debugger[2], u"\r\n");
}

TEST_F(DebugLog, ResetAndReopen) {
    log.resetOutputFile();  // nothing open: nothing happens
    EXPECT_FALSE(fs::exists(path));
    open();
    log.writeMessage(u"one");
    open(true);
    log.writeMessage(u"two");
    EXPECT_EQ(lines(path).size(), 2u);
    log.resetOutputFile();
    log.writeMessage(u"three");
    EXPECT_EQ(lines(path).size(), 1u);
    log.closeDumpFile();
    EXPECT_EQ(log.getOutputFile(), Orvik::fromUtf8(path.string()));
    log.writeMessage(u"closed");
    EXPECT_EQ(lines(path).size(), 1u);
}

TEST_F(DebugLog, LockTraceOnlyWithFlagAndLevelAboveTwo) {
    open();
    struct Case {
        bool trace;
        Orvik::eMessageLevel level;
        std::size_t lines;
    };
    for (const Case c : {Case{true, Orvik::eLevelDebug, 4}, Case{true, Orvik::eLevelWarning, 0},
                         Case{false, Orvik::eLevelDebug, 0}}) {
        log.resetOutputFile();
        log.setLevel(c.level);
        CritSect cs(c.trace);
        cs.lock();
        cs.unlock();
        const auto got = lines(path);
        ASSERT_EQ(got.size(), c.lines);
        if (c.lines) {
            EXPECT_TRUE(
                std::regex_match(got[0], std::regex(kPrefix + " none     Lock from thread [0-9a-f]{8}")));
            EXPECT_TRUE(std::regex_search(got[1], std::regex("Lock from thread [0-9a-f]{8} finished$")));
            EXPECT_TRUE(std::regex_search(got[2], std::regex("Leave from thread [0-9a-f]{8}$")));
            EXPECT_TRUE(std::regex_search(got[3], std::regex("Leave from thread [0-9a-f]{8} finished$")));
        }
    }
}

}  // namespace

namespace {

TEST_F(DebugLog, ConcurrentWritersNeverInterleave) {
    open();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i)
                log.writeMessage(u"thread %d message %d %s", t, i, std::u16string(50, u'a' + t));
        });
    }
    for (auto& th : threads) th.join();
    log.closeDumpFile();
    const auto got = lines(path);
    ASSERT_EQ(got.size(), 1600u);
    const std::regex line(kPrefix + R"( none     thread (\d) message \d+ ([a-h])\2{49})");
    for (const std::string& l : got) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        EXPECT_EQ(m[2].str()[0], 'a' + std::stoi(m[1].str()));
    }
}

}  // namespace

namespace {

TEST_F(DebugLog, OutputFileNameIsCleanedAndExpanded) {
    ::setenv("VUNA_LOG_TEST_DIR", dir.c_str(), 1);
    log.openDumpFile(u"%VUNA_LOG_TEST_DIR%//trace.log", false);
    EXPECT_EQ(log.getOutputFile(), Orvik::fromUtf8(path.string()));
    log.writeMessage(u"here");
    log.closeDumpFile();
    EXPECT_EQ(lines(path).size(), 1u);
    ::unsetenv("VUNA_LOG_TEST_DIR");
}

}  // namespace
