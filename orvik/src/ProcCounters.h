#pragma once

// Performance counters of processes read from /proc, in the shape the process monitor samples
// them: a query holds counters named by paths "\Process(name)\Counter", a collection reads them
// all, and each counter then gives its value or none. Not exported.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OrvikProc {

// The counters a process offers, in the order getCounters lists them.
const std::vector<std::u16string>& counterNames();

// The process an instance text names: a command name ("orvik_tests", the lowest process id when
// several run), or a command name with "_" and the process id ("orvik_tests_4711"). -1 when none.
pid_t findProcess(std::u16string_view instance);
// "name_PID" for a running process; empty when it is gone or its name cannot stand in a path.
std::u16string instanceOf(pid_t pid);

// Splits "\Process(instance)\Counter" (also "\Prozess(...)"); false for any other form, and for
// an instance with "(", ")" or "\".
bool parseCounterPath(std::u16string_view path, std::u16string& instance, std::size_t& counter);

class CounterQuery {
public:
    enum class Status { ok, noData, failed };

    // A handle, or -1 for a path of another form, an unknown counter or a process that is not
    // running.
    int add(std::u16string_view path);
    bool empty() const { return m_counters.empty(); }
    // Reads every counter once. failed when none of the counted processes is there any more.
    Status collect();
    // The value of the last collection; false when it had none (the process went away, or a rate
    // that needs a second collection).
    bool value(int handle, double& out) const;

private:
    struct Counter {
        pid_t pid = -1;
        std::uint64_t startTicks = 0;  // tells a new process of a reused id apart
        std::size_t kind = 0;
        bool valid = false;
        double value = 0;
        bool hasPrevious = false;
        double previousRaw = 0;
        double previousTime = 0;
    };
    std::vector<Counter> m_counters;
};

}  // namespace OrvikProc
