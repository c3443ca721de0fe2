#pragma once

#include <memory>

#include "platform/windows/Window.h"

namespace plat {

// The "Button" control: push button (BS_DEFPUSHBUTTON for the default look), check box, radio
// button or group box by the BS_ type of its style. A click sends BN_CLICKED to the parent;
// BM_GETCHECK, BM_SETCHECK and BM_CLICK; an automatic radio button clears the others of its group.
class ButtonControl : public Window {
public:
    ButtonControl();
    ~ButtonControl() override;
    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
