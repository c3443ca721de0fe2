/*
 * Sets the event that releases WaitFinished once an asynchronous find has finished.
 */
#include "findspeed/PerfCallBack.h"

namespace vuna {

void PerfCallBack::OnEvent(const CallbackEvent& event) {
    if (event.kind == eCallbackEvent_AsyncActionFinished && event.action == eAsyncActionType_Find)
        m_finished.set();
}

}  // namespace vuna
