#include "automation/MessagePumps.h"

#include "platform/windows/MessagePump.h"
#include "platform/windows/UiWaitEvent.h"

namespace vuna {

namespace {

// Nobody sets it: the wait ends at its time-out or with the first message it dispatches.
void WaitForAMessage() {
    plat::UiWaitEvent never;
    plat::WaitPumping(never, 1);
}

}  // namespace

void DrainMessages() {
    plat::Msg msg{};
    bool any = false;
    while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
        any = true;
        plat::DispatchMessage(msg);
    }
    if (!any) WaitForAMessage();
}

bool PumpMessageRound(int32_t budget) {
    plat::Msg msg{};
    int32_t dispatched = 0;
    if (!plat::PeekMessage(msg, plat::PM_NOREMOVE)) {
        WaitForAMessage();
        return true;
    }
    while (plat::PeekMessage(msg, plat::PM_NOREMOVE)) {
        if (plat::GetMessage(msg) <= 0) return false;
        plat::DispatchMessage(msg);
        if (budget > 0 && ++dispatched >= budget) break;
    }
    return true;
}

}  // namespace vuna
