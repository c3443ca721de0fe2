#pragma once

#include <memory>

#include "platform/windows/Window.h"

namespace plat {

// The "Edit" control: single line, or multi line with ES_MULTILINE. Its own message handlers see
// every key and character before the text does; the default answers are the edit's behaviour
// (WM_SETTEXT/WM_GETTEXT, EM_GETSEL/EM_SETSEL, EM_REPLACESEL, EM_SCROLLCARET, EM_GETRECT/EM_SETRECT,
// EM_LIMITTEXT, EM_SETREADONLY, EM_GETMODIFY/EM_SETMODIFY, EM_GETLINECOUNT) and EN_CHANGE,
// EN_SETFOCUS and EN_KILLFOCUS to the parent.
class EditControl : public Window {
public:
    EditControl();
    ~EditControl() override;

    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override;

private:
    friend struct EditControlAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
