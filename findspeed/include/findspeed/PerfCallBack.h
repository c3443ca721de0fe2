#pragma once

#include <cstdint>

#include "engine/VirtualLineFileCallback.h"
#include "orvik/EventEx.h"

namespace vuna {

// The runner's view of its test file: only the end of a find matters, which signals the
// auto-reset event.
class PerfCallBack final : public VirtualLineFileCallback {
public:
    PerfCallBack() : m_finished(false, false) {}
    ~PerfCallBack() = default;

    void OnEvent(const CallbackEvent& event) override;
    void OnLinesAdded(std::int32_t, std::int32_t) override {}
    void OnNotify(eFileNotify, std::int64_t) override {}

    // True when a find ended within timeoutMs.
    bool WaitFinished(std::uint32_t timeoutMs) { return m_finished.wait(timeoutMs); }

private:
    EventEx m_finished;
};

}  // namespace vuna
