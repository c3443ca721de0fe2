#include "ProcCounters.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "orvik/TextConvert.h"

namespace OrvikProc {

namespace {

enum class Source {
    cpu,
    workingSet,
    privateBytes,
    virtualBytes,
    threads,
    handles,
    ioRead,
    ioWrite,
    id,
    elapsed
};

struct CounterDef {
    const char16_t* name;
    Source source;
    bool rate;  // per second, from two collections
};

constexpr CounterDef kCounters[] = {
    {u"% Processor Time", Source::cpu, true},
    {u"Working Set", Source::workingSet, false},
    {u"Private Bytes", Source::privateBytes, false},
    {u"Virtual Bytes", Source::virtualBytes, false},
    {u"Thread Count", Source::threads, false},
    {u"Handle Count", Source::handles, false},
    {u"IO Read Bytes/sec", Source::ioRead, true},
    {u"IO Write Bytes/sec", Source::ioWrite, true},
    {u"ID Process", Source::id, false},
    {u"Elapsed Time", Source::elapsed, false},
};

constexpr std::size_t kCommLength = 15;  // the kernel keeps this much of a command name

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c; }

bool equalsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::u16string commandName(pid_t pid) {
    std::string comm = readFile("/proc/" + std::to_string(pid) + "/comm");
    while (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return Orvik::fromUtf8(comm);
}

bool nameMatches(std::u16string_view comm, std::u16string_view name) {
    if (comm.empty()) return false;
    return comm == name ||
           (name.size() > kCommLength && comm.size() == kCommLength && name.substr(0, kCommLength) == comm);
}

// What one read of a process gives.
struct Snapshot {
    bool ok = false;
    std::uint64_t startTicks = 0;
    double cpuSeconds = 0;
    double threads = 0;
    double virtualBytes = 0;
    double workingSet = 0;
    double privateBytes = 0;
    bool haveIo = false;
    double readBytes = 0;
    double writeBytes = 0;
    bool haveHandles = false;
    double handles = 0;
};

Snapshot readProcess(pid_t pid) {
    Snapshot s;
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string stat = readFile(base + "/stat");
    // The command name in parentheses may hold spaces and ")"; the fields follow the last ")".
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return s;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    // f[0] is field 3 (state): utime 14, stime 15, threads 20, start 22, vsize 23, rss 24.
    if (f.size() < 22) return s;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double page = static_cast<double>(sysconf(_SC_PAGESIZE));
    s.cpuSeconds = (std::strtod(f[11].c_str(), nullptr) + std::strtod(f[12].c_str(), nullptr)) / tick;
    s.threads = std::strtod(f[17].c_str(), nullptr);
    s.startTicks = std::strtoull(f[19].c_str(), nullptr, 10);
    s.virtualBytes = std::strtod(f[20].c_str(), nullptr);
    s.workingSet = std::strtod(f[21].c_str(), nullptr) * page;

    std::istringstream statm(readFile(base + "/statm"));
    double size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    if (statm >> size >> resident >> shared >> text >> lib >> data) s.privateBytes = data * page;

    std::istringstream io(readFile(base + "/io"));
    for (std::string key, value; io >> key >> value;) {
        if (key == "rchar:") {
            s.readBytes = std::strtod(value.c_str(), nullptr);
            s.haveIo = true;
        } else if (key == "wchar:") {
            s.writeBytes = std::strtod(value.c_str(), nullptr);
        }
    }

    if (DIR* dir = opendir((base + "/fd").c_str())) {
        int count = 0;
        while (const dirent* d = readdir(dir)) {
            if (d->d_name[0] != '.') ++count;
        }
        closedir(dir);
        s.handles = pid == getpid() ? count - 1 : count;  // not the listing's own descriptor
        s.haveHandles = true;
    }
    s.ok = true;
    return s;
}

// The raw reading of a counter; false where the process does not give it.
bool rawValue(const Snapshot& s, Source source, pid_t pid, double& out) {
    switch (source) {
        case Source::cpu:
            out = s.cpuSeconds;
            return true;
        case Source::workingSet:
            out = s.workingSet;
            return true;
        case Source::privateBytes:
            out = s.privateBytes;
            return true;
        case Source::virtualBytes:
            out = s.virtualBytes;
            return true;
        case Source::threads:
            out = s.threads;
            return true;
        case Source::handles:
            out = s.handles;
            return s.haveHandles;
        case Source::ioRead:
            out = s.readBytes;
            return s.haveIo;
        case Source::ioWrite:
            out = s.writeBytes;
            return s.haveIo;
        case Source::id:
            out = static_cast<double>(pid);
            return true;
        case Source::elapsed:
            out = seconds(CLOCK_BOOTTIME) -
                  static_cast<double>(s.startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
            return true;
    }
    return false;
}

}  // namespace

const std::vector<std::u16string>& counterNames() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> list;
        for (const CounterDef& c : kCounters) list.emplace_back(c.name);
        return list;
    }();
    return names;
}

pid_t findProcess(std::u16string_view instance) {
    if (instance.empty()) return -1;
    const std::size_t underscore = instance.rfind(u'_');
    if (underscore != std::u16string_view::npos && underscore + 1 < instance.size()) {
        const std::u16string_view digits = instance.substr(underscore + 1);
        if (std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }) &&
            digits.size() < 10) {
            const auto pid = static_cast<pid_t>(std::strtol(Orvik::toUtf8(digits).c_str(), nullptr, 10));
            if (pid > 0 && nameMatches(commandName(pid), instance.substr(0, underscore))) return pid;
        }
    }
    pid_t best = -1;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return -1;
    while (const dirent* d = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (end == d->d_name || *end != 0 || pid <= 0) continue;
        if ((best < 0 || pid < best) && nameMatches(commandName(static_cast<pid_t>(pid)), instance))
            best = static_cast<pid_t>(pid);
    }
    closedir(proc);
    return best;
}

std::u16string instanceOf(pid_t pid) {
    const std::u16string comm = commandName(pid);
    if (comm.empty() || comm.find_first_of(u"()\\") != std::u16string::npos) return {};
    return comm + u"_" + Orvik::fromUtf8(std::to_string(pid));
}

bool parseCounterPath(std::u16string_view path, std::u16string& instance, std::size_t& counter) {
    std::u16string_view rest;
    for (std::u16string_view object :
         {std::u16string_view(u"\\Process("), std::u16string_view(u"\\Prozess(")}) {
        if (path.size() > object.size() && equalsAsciiNoCase(path.substr(0, object.size()), object)) {
            rest = path.substr(object.size());
            break;
        }
    }
    const std::size_t close = rest.find(u')');
    if (rest.empty() || close == 0 || close == std::u16string_view::npos || close + 1 >= rest.size() ||
        rest[close + 1] != u'\\')
        return false;
    const std::u16string_view name = rest.substr(0, close);
    if (name.find_first_of(u"(\\") != std::u16string_view::npos) return false;
    const std::u16string_view counterName = rest.substr(close + 2);
    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
        if (equalsAsciiNoCase(counterName, kCounters[i].name)) {
            instance = name;
            counter = i;
            return true;
        }
    }
    return false;
}

int CounterQuery::add(std::u16string_view path) {
    std::u16string instance;
    Counter c;
    if (!parseCounterPath(path, instance, c.kind)) return -1;
    c.pid = findProcess(instance);
    if (c.pid < 0) return -1;
    const Snapshot s = readProcess(c.pid);
    if (!s.ok) return -1;
    c.startTicks = s.startTicks;
    m_counters.push_back(c);
    return static_cast<int>(m_counters.size() - 1);
}

CounterQuery::Status CounterQuery::collect() {
    if (m_counters.empty()) return Status::noData;
    const double now = seconds(CLOCK_MONOTONIC);
    std::map<pid_t, Snapshot> snapshots;
    bool anyAlive = false;
    for (Counter& c : m_counters) {
        auto it = snapshots.find(c.pid);
        if (it == snapshots.end()) it = snapshots.emplace(c.pid, readProcess(c.pid)).first;
        const Snapshot& s = it->second;
        c.valid = false;
        double raw = 0;
        if (!s.ok || s.startTicks != c.startTicks) continue;
        anyAlive = true;
        const CounterDef& def = kCounters[c.kind];
        if (!rawValue(s, def.source, c.pid, raw)) continue;
        if (!def.rate) {
            c.value = raw;
            c.valid = true;
            continue;
        }
        if (c.hasPrevious && now > c.previousTime) {
            c.value =
                (raw - c.previousRaw) / (now - c.previousTime) * (def.source == Source::cpu ? 100.0 : 1.0);
            c.valid = true;
        }
        c.hasPrevious = true;
        c.previousRaw = raw;
        c.previousTime = now;
    }
    return anyAlive ? Status::ok : Status::failed;
}

bool CounterQuery::value(int handle, double& out) const {
    if (handle < 0 || static_cast<std::size_t>(handle) >= m_counters.size()) return false;
    const Counter& c = m_counters[static_cast<std::size_t>(handle)];
    if (!c.valid) return false;
    out = c.value;
    return true;
}

}  // namespace OrvikProc
