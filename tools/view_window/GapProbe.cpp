/*
 * Measures how long the thread that owns a hidden window goes without handling messages. Start
 * launches a thread that posts a registered message at a fixed interval, ProcessWindowMessage
 * records the time since the previous one, and Report stops the thread and prints the figures.
 * Only the stop flag is shared between the running threads.
 */
#include "GapProbe.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"

namespace vuna::viewwindow {

GapProbe::~GapProbe() {
    // The poster is joined before its target window goes away; destroying a joinable std::thread
    // would also end the program.
    Stop();
    if (GetHwnd()) {
        plat::DestroyWindow(GetHwnd());
    }
}

bool GapProbe::Start() {
    if (Running()) {
        return true;
    }
    if (!GetHwnd() && !Create({}, {0, 0, 1, 1}, u"gap probe", plat::WS_POPUP)) {
        return false;
    }
    m_message = plat::RegisterWindowMessage(u"ViewWindow::GapProbe");
    m_gapsMs.clear();
    m_start = m_last = std::chrono::steady_clock::now();
    m_stop = false;
    const plat::Hwnd hwnd = GetHwnd();
    const plat::MsgId message = m_message;
    m_poster = std::thread([this, hwnd, message] {
        while (!m_stop.load()) {
            plat::PostMessage(hwnd, message, 0, 0);
            std::this_thread::sleep_for(kInterval);
        }
    });
    return true;
}

void GapProbe::Stop() {
    m_stop = true;
    if (m_poster.joinable()) {
        m_poster.join();
    }
}

bool GapProbe::ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                                    plat::LResult& result, uint32_t) {
    // Until Start registers the message, m_message is 0, and a message numbered 0 must not count
    // as an answer.
    if (msg != m_message || m_message == 0) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    // Messages still queued after Stop are swallowed without being measured.
    if (Running()) {
        m_gapsMs.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
    }
    result = 0;
    return true;
}

bool GapProbe::Report() {
    Stop();
    const double seconds = std::chrono::duration<double>(m_last - m_start).count();
    std::vector<double> gaps = m_gapsMs;
    std::sort(gaps.begin(), gaps.end());
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    if (gaps.empty()) {
        std::printf("gaps: none answered\n");
        std::fflush(stdout);
        return false;
    }
    // With 200 gaps this takes index 198, the second largest; with one gap, index 0.
    const double p99 = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    std::printf(
        "gaps: %zu answered in %.3f s, largest %.1f ms, 99th percentile %.1f ms (posted every %lld ms)\n",
        gaps.size(), seconds, gaps.back(), p99, (long long)kInterval.count());
    std::printf("gaps: load average %s\n", load.c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace vuna::viewwindow
