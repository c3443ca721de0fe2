#pragma once

// Small helpers the log view's sources share: trace lines at the debug level and a flag set for
// the length of a scope.
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "orvik/DebugMessenger.h"
#include "toolkit/PaintSwitches.h"

namespace vuna::viewsupport {

inline bool Tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

template <class... A>
void Trace(std::u16string_view format, const A&... args) {
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(std::u16string(format).c_str(), args...);
    }
}

// Puts a flag back to the value it had when the scope began.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : m_flag(flag), m_saved(flag) { flag = value; }
    ~FlagScope() { m_flag = m_saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// Sets the process-wide paint switches from the configuration. True when they differ from the
// ones a window's paint buffers were made with (applied, which takes the new ones): its buffers
// must then be made again.
inline bool TakePaintSwitches(const CIAppConfig& cfg, PaintSwitches& applied) {
    SetPaintSwitches(cfg);
    const PaintSwitches& now = GetPaintSwitches();
    const bool changed =
        now.lineMapDCs != applied.lineMapDCs || now.storePaintContent != applied.storePaintContent;
    applied = now;
    return changed;
}

}  // namespace vuna::viewsupport
