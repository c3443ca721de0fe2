#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/CToolDialog.h"
#include "platform/windows/MessageFilterHook.h"

namespace vuna {

// "Wait for key....": waits five seconds for one key combination and starts the macro bound to
// it. The key is taken by a message-filter hook of the modal loop, so that no control and no
// window behind sees it; a modifier alone goes on waiting, Escape and the countdown start nothing.
// Only one can wait at a time.
class CWaitKeyDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 332;
    static constexpr int32_t kProgressId = 1151;
    static constexpr int32_t kTicks = 50;
    static constexpr uint32_t kTickMs = 100;
    static constexpr uintptr_t kTimerId = 0;
    static plat::DialogTemplate MakeTemplate();

    CWaitKeyDialog();
    ~CWaitKeyDialog() override;

    // The command bound to a key combination (Alt, Ctrl, Shift, virtual key), empty for none.
    std::function<std::u16string(bool alt, bool ctrl, bool shift, uint32_t key)> findKeyBinding;
    // Starts a bound command; the frame runs it only when it names a macro.
    std::function<void(const std::u16string& command)> runCommand;

    // -1 until a key is taken; the modifiers as they were at that moment.
    int32_t capturedKey = -1;
    bool shiftDown = false;
    bool ctrlDown = false;
    bool altDown = false;
    int32_t ticksLeft = kTicks;

    // The hook of the waiting dialog, installed for the thread while it waits.
    static plat::LResult WaitKeyHookProc(int32_t code, plat::WParam wParam, plat::Msg* msg);
    // The dialog that waits now, or null.
    static CWaitKeyDialog* Current();

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
    bool OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) override;

private:
    void StopWaiting();

    bool m_closing = false;
};

}  // namespace vuna
