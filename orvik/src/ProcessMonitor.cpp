#include "orvik/ProcessMonitor.h"

#include <algorithm>
#include <chrono>

#include "ProcCounters.h"
#include "orvik/Calendar.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace Orvik {

namespace {

std::uint64_t tickCount() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

ProcessMonitor::ProcessMonitor(const char16_t* processName, const char16_t* outputPath,
                               std::uint32_t intervalMs)
    : m_interval(std::max(intervalMs, kMinimumInterval)),
      m_outputPath(outputPath != nullptr ? outputPath : u""),
      m_processName(processName != nullptr ? processName : u"") {}

ProcessMonitor::ProcessMonitor(const ProcessMonitor&) : m_interval(kMinimumInterval) {}

ProcessMonitor::~ProcessMonitor() {
    if (m_thread) end();
}

std::shared_ptr<ValueCollector> ProcessMonitor::addCounter(const char16_t* counterPath) {
    auto collector = std::make_shared<ValueCollector>();
    const std::u16string path = counterPath != nullptr ? counterPath : u"";
    const CritSectLock hold(m_lock);
    m_paths.push_back(path);
    m_collectorsByPath[path] = collector;
    return collector;
}

std::uint64_t ProcessMonitor::size() const {
    const CritSectLock hold(m_lock);
    return m_paths.size();
}

std::u16string ProcessMonitor::getCounterAt(std::uint64_t i) const {
    const CritSectLock hold(m_lock);
    return i < m_paths.size() ? m_paths[i] : std::u16string();
}

void ProcessMonitor::start() {
    if (m_thread) return;
    m_stopEvent.reset();
    m_thread = std::make_unique<std::thread>(&ProcessMonitor::collectValues, this);
}

std::vector<std::shared_ptr<ValueCollector>> ProcessMonitor::end() {
    std::vector<std::shared_ptr<ValueCollector>> result;
    {
        const CritSectLock hold(m_lock);
        for (const auto& [path, collector] : m_collectorsByPath) result.push_back(collector);
    }
    if (m_thread) {
        if (m_thread->get_id() == std::this_thread::get_id())
            throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
        m_stopEvent.set();
        m_thread->join();
        m_thread.reset();
    }
    m_query.reset();
    m_entries.clear();
    m_collectors.clear();
    const CritSectLock hold(m_lock);
    m_paths.clear();
    m_collectorsByPath.clear();
    return result;
}

void ProcessMonitor::setInterval(std::uint32_t intervalMs) {
    m_interval = std::max(intervalMs, kMinimumInterval);
}

bool ProcessMonitor::registerCounters() {
    m_entries.clear();
    m_collectors.clear();
    m_query = std::make_unique<OrvikProc::CounterQuery>();
    m_startTime = Calendar::getFileTimeSeconds();
    const CritSectLock hold(m_lock);
    for (const std::u16string& path : m_paths) {
        const int handle = m_query->add(path);
        if (handle < 0) continue;
        m_entries.push_back({path, handle});
        m_collectors.push_back(m_collectorsByPath[path]);
    }
    return true;
}

void ProcessMonitor::collectValues() {
    m_output = std::fopen(toUtf8(m_outputPath).c_str(), "wb");
    if (m_output == nullptr) return;
    registerCounters();
    std::uint64_t next = tickCount();
    DebugMessenger& log = DebugMessenger::getInstance();
    for (;;) {
        next += m_interval.load();
        const std::uint64_t now = tickCount();
        const std::uint64_t wait = next > now ? next - now : 0;
        if (log.getLevel() > 2) log.writeMessage(u"Next wait = %d", static_cast<long long>(wait));
        if (m_stopEvent.wait(static_cast<std::uint32_t>(wait))) break;
        // Counters of a process that does not run yet are tried again every interval.
        if (m_entries.empty()) {
            registerCounters();
            continue;
        }
        switch (m_query->collect()) {
            case OrvikProc::CounterQuery::Status::noData:
                break;
            case OrvikProc::CounterQuery::Status::failed:
                // The process is gone: register anew, which finds it again once it runs.
                m_query.reset();
                m_entries.clear();
                m_collectors.clear();
                break;
            case OrvikProc::CounterQuery::Status::ok:
                readData();
                break;
        }
    }
    std::fclose(m_output);
    m_output = nullptr;
}

void ProcessMonitor::readData() {
    m_currentValues.reset();
    const SYSTEMTIME t = Calendar::getSystemTime();
    const double now = Calendar::getFileTimeSeconds();
    const std::string stamp = format("%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour,
                                     t.wMinute, t.wSecond, t.wMilliseconds);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        double value = 0;
        if (m_query->value(m_entries[i].handle, value)) {
            m_newData = true;
            const std::string line = format("%s %s %0.3f\n", stamp, toUtf8(m_entries[i].path), value);
            std::fwrite(line.data(), 1, line.size(), m_output);
            m_currentValues.append(value);
        } else {
            // The slot keeps what it held, so the counter repeats its previous value.
            m_currentValues.appendKept();
        }
    }
    std::fflush(m_output);
    const CritSectLock hold(m_lock);
    for (std::size_t i = 0; i < m_collectors.size(); ++i) {
        ValueCollector& c = *m_collectors[i];
        const CritSectLock collectorHold(c.lock);
        c.times.append(now - m_startTime);
        c.values.append(m_currentValues[i]);
    }
}

std::vector<std::u16string> ProcessMonitor::getCounters(const std::u16string& processName) {
    std::vector<std::u16string> paths;
    if (processName.find_first_of(u"()\\") != std::u16string::npos || OrvikProc::findProcess(processName) < 0)
        return paths;
    for (const std::u16string& counter : OrvikProc::counterNames())
        paths.push_back(u"\\Process(" + processName + u")\\" + counter);
    return paths;
}

std::vector<std::u16string> ProcessMonitor::getObjects() { return {u"Process"}; }

std::u16string ProcessMonitor::processInstance(int pid) { return OrvikProc::instanceOf(pid); }

}  // namespace Orvik
