#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvik/CritSect.h"
#include "orvik/EventEx.h"
#include "orvik/OrvikApi.h"
#include "orvik/ValueArray.h"
#include "orvik/ValueCollector.h"

namespace OrvikProc {
class CounterQuery;
}

namespace Orvik {

// Samples counters of a running process at a fixed interval. Each sample is written as a line
// "YYYY-MM-DD hh:mm:ss.mmm <counter path> <value with 3 decimals>" (UTC) to the output file and
// appended, with its time, to the counter's ValueCollector.
//
// Counter paths name the process and the counter: "\Process(name)\Working Set" (also
// "\Prozess(...)"), where name is a command name, or a command name with "_" and the process id
// to pick one of several processes of that name. getCounters lists the counters.
//
// Calling order: addCounter for each counter, start, read the collectors, end.
class ORVIK_API ProcessMonitor {
public:
    static constexpr std::uint32_t kMinimumInterval = 10;

    ProcessMonitor(const char16_t* processName, const char16_t* outputPath, std::uint32_t intervalMs);
    // A new idle monitor that copies nothing.
    ProcessMonitor(const ProcessMonitor& other);
    ProcessMonitor& operator=(const ProcessMonitor&) = delete;
    // Stops a monitor that still runs.
    ~ProcessMonitor();

    // A new collector for the path; the path is sampled from the next start.
    std::shared_ptr<ValueCollector> addCounter(const char16_t* counterPath);
    std::uint64_t size() const;
    // Empty when i is out of range.
    std::u16string getCounterAt(std::uint64_t i) const;

    // Starts sampling on an idle monitor; throws std::system_error when no thread can be made.
    void start();
    // Stops sampling and gives every collector, sorted by counter path; the counters are then
    // forgotten. Throws std::system_error when called from the sampling thread.
    std::vector<std::shared_ptr<ValueCollector>> end();
    bool isRunning() const { return m_thread != nullptr; }

    // From the next wait on; raised to kMinimumInterval.
    void setInterval(std::uint32_t intervalMs);
    std::uint32_t getInterval() const { return m_interval.load(); }
    // Whether a value was read since the last call; clears the flag.
    bool hasNewData() { return m_newData.exchange(false); }

    // Held while a sample is handed to the collectors: a reader that wants one consistent sample
    // across all collectors takes it before the collectors' own locks.
    CritSect& getLock() VUNA_RETURN_CAPABILITY(m_lock) { return m_lock; }
    // Takes the lock; only a release through getLock undoes it.
    void endValueAccess() VUNA_ACQUIRE(m_lock) { m_lock.lock(); }
    void clearValues() {}

    // The counters that exist for a running process of that name; empty when none runs.
    static std::vector<std::u16string> getCounters(const std::u16string& processName);
    static std::vector<std::u16string> getObjects();
    // The name that picks exactly this process in a counter path ("name_PID"); empty when the
    // process is gone or its name cannot stand in a path.
    static std::u16string processInstance(int pid);

    // The parts of the sampling thread.
    bool registerCounters();
    void collectValues();
    void readData();

private:
    struct CounterEntry {
        std::u16string path;
        int handle;
    };

    std::unique_ptr<std::thread> m_thread;
    EventEx m_stopEvent{true, false};
    std::atomic<bool> m_newData{false};
    std::atomic<std::uint32_t> m_interval;
    std::FILE* m_output = nullptr;                                                 // sampling thread
    std::unique_ptr<OrvikProc::CounterQuery> m_query;                              // sampling thread
    std::vector<CounterEntry> m_entries;                                           // sampling thread
    double m_startTime = 0;                                                        // sampling thread
    std::map<std::u16string, std::shared_ptr<ValueCollector>> m_collectorsByPath;  // m_lock
    std::vector<std::shared_ptr<ValueCollector>> m_collectors;  // sampling thread, parallel to m_entries
    ValueArray m_currentValues;                                 // sampling thread
    std::u16string m_outputPath;
    std::u16string m_processName;
    std::vector<std::u16string> m_paths;  // m_lock
    mutable CritSect m_lock;
};

}  // namespace Orvik
