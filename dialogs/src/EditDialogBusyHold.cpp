/*
 * Holds one caller-owned busy flag at a time: Take gives back the previous one, pumps window
 * messages while the new one is set, then raises it for Release to lower.
 */
#include "dialogs/EditDialogBusyHold.h"

#include <chrono>
#include <thread>

#include "platform/windows/MessagePump.h"

namespace vuna {

void WaitForFlagPumpingMessages(const bool* flag) {
    while (flag && *flag) {
        if (!plat::PumpPendingMessages()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EditDialogBusyHold::Take(bool* flag) {
    Release();
    if (!flag) return;
    WaitForFlagPumpingMessages(flag);
    *flag = true;
    m_flag = flag;
}

void EditDialogBusyHold::Release() {
    if (m_flag) *m_flag = false;
    m_flag = nullptr;
}

}  // namespace vuna
