// The update-target chain between line files, and change states raised by callers.
#include <algorithm>

#include "engine/AsyncAction.h"
#include "engine/FileState.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

namespace {
bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }
}  // namespace

void VirtualLineFile::SetUpdateTarget(VirtualLineFile* changedBy, VirtualLineFile* target) {
    TracedLock hold(m_updateTargetLock);
    bool notify = true;
    if (m_updateTarget == changedBy || m_updateTarget == nullptr) {
        m_updateTarget = target;
        notify = target != nullptr;
    }
    if (notify) SendUpdate(true);
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"New update target %p (changed by %p)",
                                                          static_cast<const void*>(m_updateTarget),
                                                          static_cast<const void*>(changedBy));
}

void VirtualLineFile::SendUpdate(bool reload) {
    VirtualLineFile* target = nullptr;
    {
        // Read and call under one hold: the target unregisters under this lock before it goes.
        TracedLock hold(m_updateTargetLock);
        target = m_updateTarget;
        if (target != nullptr) {
            if (reload)
                target->OnShrink();
            else
                target->OnChange();
        }
    }
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Sending update %p",
                                                          static_cast<const void*>(target));
}

VirtualLineFile* VirtualLineFile::GetUpdateTarget() {
    TracedLock hold(m_updateTargetLock);
    return m_updateTarget;
}

void VirtualLineFile::MarkRecreated() {
    if (m_changes.FileState() != eFileState_Recreated) {
        if (tracing())
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Changed %p to \"%s\"", static_cast<const void*>(this), FileStateName(eFileState_Recreated));
        m_changes.Raise(eFileState_Recreated);
    }
    const std::int32_t state = m_changes.FileState();
    Notify(FileNotifyOf(state), state);
    QueueAction(eAsyncAction_init);
}

}  // namespace vuna
