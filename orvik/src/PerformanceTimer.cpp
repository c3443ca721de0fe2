#include "orvik/PerformanceTimer.h"

#include <chrono>
#include <cstdio>

#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace {

std::u16string lapText(const char16_t* label, double ms) {
    return label ? Orvik::format(u"Stopwatch getLapTime <%s>: %g ms\n", label, ms)
                 : Orvik::format(u"Stopwatch getLapTime: %g ms\n", ms);
}

}  // namespace

std::int64_t PerformanceTimer::nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PerformanceTimer::PerformanceTimer(bool start) {
    if (start) this->start();
}

void PerformanceTimer::start() {
    m_startNs = nowNs();
    m_running = true;
}

double PerformanceTimer::stop() {
    m_stopNs = nowNs();
    return m_running ? seconds(m_startNs, m_stopNs) : -1.0;
}

double PerformanceTimer::lap() const { return m_running ? seconds(m_startNs, nowNs()) : -1.0; }

double PerformanceTimer::getLapTimeAndDoReset() {
    if (!m_running) return -1.0;
    const std::int64_t now = nowNs();
    const double s = seconds(m_startNs, now);
    m_startNs = now;
    return s;
}

void PerformanceTimer::printLapTime(const char16_t* label) const {
    if (!m_running) return;
    const std::string text = Orvik::toUtf8(lapText(label, lap() * 1000.0));
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void PerformanceTimer::traceLapTime(const char16_t* label) const {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (!m_running || log.getLevel() <= 2) return;
    const double ms = lap() * 1000.0;
    if (label)
        log.writeMessage(u"Stopwatch getLapTime <%s>: %g ms\n", label, ms);
    else
        log.writeMessage(u"Stopwatch getLapTime: %g ms\n", ms);
}
