#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/windows/Window.h"

namespace vuna::viewwindow {

// How well the user-interface thread keeps answering: a thread posts a message to a hidden window
// every 2 ms; the gaps between the answers (the times the window handles them) are measured, the
// largest telling how long the thread was busy at a stretch.
class GapProbe : public plat::Window {
public:
    static constexpr auto kInterval = std::chrono::milliseconds(2);

    ~GapProbe() override;
    // False when the window could not be made.
    bool Start();
    // Stops posting and prints "gaps: N answered in S s, largest G ms, 99th percentile P ms" and
    // the load average; false when nothing was answered.
    bool Report();
    bool Running() const { return m_poster.joinable(); }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void Stop();

    plat::MsgId m_message = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_poster;
    // User-interface thread only.
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
    std::vector<double> m_gapsMs;
};

}  // namespace vuna::viewwindow
