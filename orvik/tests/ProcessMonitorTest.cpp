#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "orvik/ProcessMonitor.h"

namespace {

using namespace std::chrono_literals;
using Orvik::ProcessMonitor;

struct Line {
    std::string path;
    double value = 0;
};

// Parses "YYYY-MM-DD hh:mm:ss.mmm <path> <value>"; false for any other form.
bool parseLine(const std::string& text, Line& line) {
    int y, mo, d, h, mi, s, ms;
    char tail = 0;
    if (text.size() < 25 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &tail) !=
            8 ||
        tail != ' ' || text[4] != '-' || text[19] != '.')
        return false;
    const std::size_t lastSpace = text.rfind(' ');
    const std::string value = text.substr(lastSpace + 1);
    const std::size_t dot = value.find('.');
    if (lastSpace <= 24 || dot == std::string::npos || value.size() - dot != 4) return false;
    line.path = text.substr(24, lastSpace - 24);
    line.value = std::stod(value);
    return y >= 2020 && mo >= 1 && mo <= 12 && d >= 1 && h < 24 && mi < 60 && s < 61;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

std::u16string counterPath(const std::u16string& instance, const char16_t* counter) {
    return u"\\Process(" + instance + u")\\" + counter;
}

std::size_t count(const ValueCollector& c) {
    CritSectLock hold(const_cast<CritSect&>(c.lock));
    return c.values.count();
}

class ProcessMonitorTest : public TempTree {};

TEST_F(ProcessMonitorTest, SamplesItsOwnProcessIntoLinesAndCollectors) {
    const std::u16string self = ProcessMonitor::processInstance(getpid());
    ASSERT_FALSE(self.empty());
    const std::u16string idPath = counterPath(self, u"ID Process");
    const std::u16string threadsPath = counterPath(self, u"Thread Count");
    const std::u16string workingSetPath = counterPath(self, u"Working Set");
    const std::u16string cpuPath = counterPath(self, u"% Processor Time");
    const std::u16string handlesPath = u"\\Prozess(" + self + u")\\Handle Count";
    const std::u16string unknownCounter = counterPath(self, u"Coffee Level");
    const std::u16string bracketed = counterPath(u"a)b", u"ID Process");

    ProcessMonitor monitor(u"self", wat("samples.txt").c_str(), 50);
    auto id = monitor.addCounter(idPath.c_str());
    auto threads = monitor.addCounter(threadsPath.c_str());
    auto workingSet = monitor.addCounter(workingSetPath.c_str());
    auto cpu = monitor.addCounter(cpuPath.c_str());
    auto handles = monitor.addCounter(handlesPath.c_str());
    auto unknown = monitor.addCounter(unknownCounter.c_str());
    auto refused = monitor.addCounter(bracketed.c_str());
    // The same path again: both entries feed the newer collector.
    auto replaced = monitor.addCounter(threadsPath.c_str());
    EXPECT_EQ(monitor.size(), 8u);
    EXPECT_EQ(monitor.getCounterAt(1), threadsPath);
    EXPECT_EQ(monitor.getCounterAt(8), u"");

    monitor.start();
    ASSERT_TRUE(waitFor([&] { return count(*id) >= 3 && count(*cpu) >= 1; }));
    EXPECT_TRUE(monitor.hasNewData());
    const auto collectors = monitor.end();
    monitor.hasNewData();
    EXPECT_FALSE(monitor.hasNewData()) << "each call clears the flag";

    // Sorted by path, one per path.
    ASSERT_EQ(collectors.size(), 7u);
    std::vector<std::u16string> sortedPaths = {idPath,      threadsPath,    workingSetPath, cpuPath,
                                               handlesPath, unknownCounter, bracketed};
    std::sort(sortedPaths.begin(), sortedPaths.end());
    auto position = [&](const std::u16string& p) {
        return std::find(sortedPaths.begin(), sortedPaths.end(), p) - sortedPaths.begin();
    };
    EXPECT_EQ(collectors[static_cast<std::size_t>(position(idPath))], id);
    EXPECT_EQ(collectors[static_cast<std::size_t>(position(threadsPath))], replaced);

    EXPECT_EQ(count(*threads), 0u);
    EXPECT_EQ(count(*unknown), 0u);
    EXPECT_EQ(count(*refused), 0u);
    EXPECT_EQ(count(*replaced), 2 * count(*id));
    EXPECT_EQ(count(*workingSet), count(*id));
    EXPECT_EQ(count(*handles), count(*id));
    // A rate needs two readings: the first sample has no line for it and repeats the slot's 0.
    EXPECT_EQ(count(*cpu), count(*id));
    EXPECT_EQ(cpu->values[0], 0.0);
    for (std::uint64_t i = 0; i < id->values.count(); ++i) {
        EXPECT_EQ(id->values[i], static_cast<double>(getpid()));
        EXPECT_GE(replaced->values[2 * i], 1.0);
        EXPECT_GT(workingSet->values[i], 4096.0);
        EXPECT_GE(handles->values[i], 3.0);
        if (i > 0) {
            EXPECT_GT(id->times[i], id->times[i - 1]);
        }
    }

    const std::vector<std::string> written = lines(read("samples.txt"));
    ASSERT_GE(written.size(), 3u * 5u);
    std::size_t idLines = 0, cpuLines = 0;
    for (const std::string& l : written) {
        Line line;
        ASSERT_TRUE(parseLine(l, line)) << l;
        EXPECT_NE(line.path, Orvik::toUtf8(unknownCounter));
        if (line.path == Orvik::toUtf8(cpuPath)) ++cpuLines;
        if (line.path == Orvik::toUtf8(idPath)) {
            ++idLines;
            EXPECT_EQ(l.substr(l.rfind(' ') + 1), std::to_string(getpid()) + ".000");
        }
    }
    EXPECT_EQ(idLines, id->values.count());
    EXPECT_EQ(cpuLines + 1, idLines);

    EXPECT_EQ(monitor.size(), 0u);
    EXPECT_EQ(monitor.getCounterAt(0), u"");
}

TEST_F(ProcessMonitorTest, IntervalsAreAtLeastTenMilliseconds) {
    struct Case {
        std::uint32_t given, kept;
    } cases[] = {{0, 10}, {5, 10}, {10, 10}, {250, 250}};
    for (const Case& c : cases) {
        ProcessMonitor monitor(u"x", wat("out.txt").c_str(), c.given);
        EXPECT_EQ(monitor.getInterval(), c.kept) << c.given;
        monitor.setInterval(c.given);
        EXPECT_EQ(monitor.getInterval(), c.kept) << c.given;
        EXPECT_EQ(ProcessMonitor(monitor).getInterval(), 10u);
    }
}

TEST_F(ProcessMonitorTest, AnOutputThatCannotBeMadeGivesNoValues) {
    ProcessMonitor monitor(u"self", wat("no-such-folder/out.txt").c_str(), 10);
    auto id =
        monitor.addCounter(counterPath(ProcessMonitor::processInstance(getpid()), u"ID Process").c_str());
    monitor.start();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(monitor.end().size(), 1u);
    EXPECT_EQ(count(*id), 0u);
    EXPECT_FALSE(monitor.hasNewData());
}

TEST_F(ProcessMonitorTest, DestroyingARunningMonitorStopsIt) {
    {
        ProcessMonitor monitor(u"self", wat("out.txt").c_str(), 10);
        monitor.addCounter(counterPath(ProcessMonitor::processInstance(getpid()), u"Thread Count").c_str());
        monitor.start();
        ASSERT_TRUE(waitFor([&] { return !read("out.txt").empty(); }));
    }
    const std::size_t length = read("out.txt").size();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(read("out.txt").size(), length);
}

TEST_F(ProcessMonitorTest, ListsCountersOfRunningProcessesOnly) {
    const std::u16string self = ProcessMonitor::processInstance(getpid());
    const std::vector<std::u16string> counters = ProcessMonitor::getCounters(self);
    for (const char16_t* expected :
         {u"% Processor Time", u"Working Set", u"Private Bytes", u"Virtual Bytes", u"Thread Count",
          u"Handle Count", u"IO Read Bytes/sec", u"IO Write Bytes/sec", u"ID Process", u"Elapsed Time"})
        EXPECT_NE(std::find(counters.begin(), counters.end(), counterPath(self, expected)), counters.end())
            << Orvik::toUtf8(expected);
    EXPECT_EQ(ProcessMonitor::getCounters(self.substr(0, self.rfind(u'_'))).size(), counters.size());
    for (const char16_t* name : {u"no-such-process-here", u"a)b", u"a\\b", u""})
        EXPECT_TRUE(ProcessMonitor::getCounters(name).empty()) << Orvik::toUtf8(name);
    EXPECT_EQ(ProcessMonitor::getObjects(), std::vector<std::u16string>{u"Process"});
}

// A process of a name of its own: a copy of sleep.
class Sleeper {
public:
    Sleeper(const std::string& program) {
        m_pid = fork();
        if (m_pid == 0) {
            execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Sleeper() { stop(); }
    void stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

TEST_F(ProcessMonitorTest, FollowsAProcessThatStartsLaterAndRestarts) {
    const std::string name = "slp" + std::to_string(getpid());
    std::filesystem::copy_file("/bin/sleep", at(name));
    chmod(at(name).c_str(), 0755);
    ProcessMonitor monitor(Orvik::fromUtf8(name).c_str(), wat("out.txt").c_str(), 10);
    auto id = monitor.addCounter(counterPath(Orvik::fromUtf8(name), u"ID Process").c_str());
    monitor.start();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(count(*id), 0u);

    auto lastValue = [&] {
        CritSectLock hold(id->lock);
        return id->values.count() == 0 ? 0.0 : id->values[id->values.count() - 1];
    };
    Sleeper first(at(name));
    ASSERT_TRUE(waitFor([&] { return lastValue() == static_cast<double>(first.pid()); }));
    first.stop();
    Sleeper second(at(name));
    EXPECT_TRUE(waitFor([&] { return lastValue() == static_cast<double>(second.pid()); }));
    monitor.end();
}

}  // namespace
