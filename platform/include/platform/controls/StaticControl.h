#pragma once

#include <memory>

#include "platform/windows/Window.h"

namespace plat {

// The "Static" control: a text label, aligned by SS_LEFT, SS_CENTER or SS_RIGHT.
class StaticControl : public Window {
public:
    StaticControl();
    ~StaticControl() override;
    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
