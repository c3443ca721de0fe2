#pragma once

#include <memory>

#include "platform/windows/Window.h"

namespace plat {

struct ProgressRange {
    int32_t iLow = 0;
    int32_t iHigh = 0;
};

// The "msctls_progress32" control: range (PBM_SETRANGE, PBM_SETRANGE32, PBM_GETRANGE, default
// 0-100), position (PBM_SETPOS, PBM_DELTAPOS, PBM_STEPIT, PBM_GETPOS, clamped to the range) and,
// with PBS_MARQUEE, PBM_SETMARQUEE for a running bar without a position.
class ProgressBarControl : public Window {
public:
    ProgressBarControl();
    ~ProgressBarControl() override;
    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
