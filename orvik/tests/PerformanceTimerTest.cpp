#include "orvik/PerformanceTimer.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace {

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

std::string printed(const PerformanceTimer& t, const char16_t* label) {
    testing::internal::CaptureStdout();
    t.printLapTime(label);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// The debug log writes into a file of its own for each test.
class PerformanceTimerLog : public testing::Test {
protected:
    void SetUp() override {
        m_path = testing::TempDir() + "stopwatch_" + std::to_string(::getpid()) + ".log";
        Orvik::DebugMessenger::getInstance().openDumpFile(Orvik::fromUtf8(m_path).c_str(), false);
    }
    void TearDown() override {
        Orvik::DebugMessenger::getInstance().closeDumpFile();
        Orvik::DebugMessenger::getInstance().setLevel(Orvik::eLevelDebug);
        std::remove(m_path.c_str());
    }
    std::string logged() {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string m_path;
};

TEST_F(PerformanceTimerLog, NeverStartedGivesMinusOneAndWritesNothing) {
    PerformanceTimer t(false);
    EXPECT_EQ(t.lap(), -1.0);
    EXPECT_EQ(t.getLapTime(), -1.0);
    EXPECT_EQ(t.stop(), -1.0);
    EXPECT_EQ(t.getLapTimeAndDoReset(), -1.0);
    EXPECT_EQ(t.lap(), -1.0);  // neither stop nor the reset started it
    EXPECT_EQ(printed(t, u"label"), "");
    t.traceLapTime(u"label");
    EXPECT_EQ(logged(), "");
}

TEST(PerformanceTimer, StopRecordsButKeepsRunning) {
    PerformanceTimer t(true);
    pause();
    const double stopped = t.stop();
    EXPECT_GE(stopped, 0.005);
    pause();
    EXPECT_GT(t.lap(), stopped);
    PerformanceTimer copy(t);
    EXPECT_GE(copy.lap(), stopped);  // the copy shares the start time
}

TEST(PerformanceTimer, LapAndResetGivesTheTimeSinceThePreviousCall) {
    PerformanceTimer outer(true);
    PerformanceTimer t;
    t.start();
    pause();
    const double first = t.getLapTimeAndDoReset();
    pause();
    const double second = t.getLapTimeAndDoReset();
    const double total = outer.lap();
    EXPECT_GE(first, 0.005);
    EXPECT_GE(second, 0.005);
    // Had the reset not moved the start, the second reading would include the first.
    EXPECT_LE(first + second, total);
}

TEST(PerformanceTimer, PrintLapTimeFormat) {
    PerformanceTimer t(true);
    EXPECT_TRUE(std::regex_match(printed(t, u"load \u00e4"),
                                 std::regex("Stopwatch getLapTime <load \xC3\xA4>: [0-9.e+-]+ ms\n")));
    EXPECT_TRUE(std::regex_match(printed(t, nullptr), std::regex("Stopwatch getLapTime: [0-9.e+-]+ ms\n")));
}

TEST_F(PerformanceTimerLog, TraceLapTimeOnlyAboveLevelTwo) {
    PerformanceTimer t(true);
    Orvik::DebugMessenger::getInstance().setLevel(Orvik::eLevelWarning);
    t.traceLapTime(u"quiet");
    EXPECT_EQ(logged(), "");
    Orvik::DebugMessenger::getInstance().setLevel(Orvik::eLevelDebug);
    t.traceLapTime(u"parse");
    t.traceLapTime(nullptr);
    // A plain log line each, and the format's own line feed leaves an empty line after it.
    EXPECT_TRUE(std::regex_match(logged(),
                                 std::regex("[^\n]* none     Stopwatch getLapTime <parse>: [0-9.e+-]+ ms\n\n"
                                            "[^\n]* none     Stopwatch getLapTime: [0-9.e+-]+ ms\n\n")))
        << logged();
}

}  // namespace
