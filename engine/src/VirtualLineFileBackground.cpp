// The background operations of VirtualLineFile: they forward to its LineFileBackground.
#include <unistd.h>

#include "BlockLockScope.h"
#include "engine/internal/LineFileBackground.h"
#include "engine/LineInfoCache.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

void VirtualLineFile::SetUpdateInterval(std::int32_t milliseconds) {
    m_settings.updateInterval = milliseconds;
    m_updateInterval = milliseconds;
    if (m_backgroundWork && !m_noChangeCheck) m_backgroundWork->Checker().SetInterval(milliseconds);
}

void VirtualLineFile::QueueAction(eAsyncAction code, bool wait, bool clearQueue) {
    if (m_backgroundWork) m_backgroundWork->Actions().QueueAction(code, wait, clearQueue);
}

void VirtualLineFile::CancelAction(eCancelReason reason) {
    if (m_backgroundWork) m_backgroundWork->Actions().CancelAction(reason);
}

std::int32_t VirtualLineFile::GetRunningAction() const {
    return m_backgroundWork ? m_backgroundWork->Actions().RunningAction() : eAsyncAction_none;
}

const std::atomic<std::uint8_t>* VirtualLineFile::CancelFlag() const {
    return m_backgroundWork ? &m_backgroundWork->Actions().CancelFlag() : nullptr;
}

bool VirtualLineFile::IsCanceled() const {
    return m_backgroundWork && m_backgroundWork->Actions().IsCanceled();
}

void VirtualLineFile::StopFind() {
    const std::int32_t running = GetRunningAction();
    if (running != eAsyncAction_find && running != eAsyncAction_search && running != eAsyncAction_collect)
        return;
    CancelAction(eCancelReason_Stop);
    if (!m_allAnalysed) QueueAction(eAsyncAction_lines);
}

void VirtualLineFile::StopCountAction(bool suppressCollect) {
    const std::int32_t running = GetRunningAction();
    const bool count = running == eAsyncAction_find && GetFindParameters().countOnly;
    if (!count && running != eAsyncAction_collect) return;
    CancelAction(eCancelReason_Stop);
    if (!m_allAnalysed) QueueAction(eAsyncAction_lines);
    if (!suppressCollect) QueueAction(eAsyncAction_collect);
}

void VirtualLineFile::StopBackgroundThreads() {
    if (m_backgroundWork) m_backgroundWork->Stop();
}

void VirtualLineFile::Disconnect() {
    if (m_backgroundWork && m_backgroundWork->Checker().PostCommand(eAsyncCommand_disconnect, true) == 0)
        return;
    TracedLock hold(m_callbackLock);
    m_callback = nullptr;
    m_connected = false;
}

void VirtualLineFile::RequestClear() { QueueAction(eAsyncAction_clear, true); }

void VirtualLineFile::RequestReset() { QueueAction(eAsyncAction_reset, true); }

void VirtualLineFile::ClearView() {
    if (m_backgroundWork) m_backgroundWork->ClearView();
}

void VirtualLineFile::ResetView() {
    if (m_backgroundWork) m_backgroundWork->ResetView();
}

void VirtualLineFile::AcknowledgeChange() {
    std::int32_t old = 0;
    {
        TracedLock hold(m_changeStateLock);
        old = m_changeLevel;
        m_changeLevel = 1;
    }
    if (old == eFileState_Deleted || old == eFileState_Recreated) {
        {
            BlockLockScope hold(*this);
            DropReadWindows(true);
            m_staleFrom = -1;
        }
        ResetBlockInfo();
        BlockLockScope hold(*this);
        m_sectionSize = m_reader.GetSize();
    }
    if (m_fileState != eFileState_Unchanged) {
        if (Orvik::DebugMessenger::getInstance().getLevel() > 2)
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Changed %p to \"%s\"", static_cast<const void*>(this), FileStateName(eFileState_Unchanged));
        m_fileState = eFileState_Unchanged;
        TracedLock hold(m_changeStateLock);
        m_changeLevel = std::max(m_changeLevel, std::int32_t{1});
    }
}

void VirtualLineFile::CloseAndDelete() {
    StopBackgroundThreads();
    ::unlink(GetPath().c_str());
    EmptyReadWindows();
}

void VirtualLineFile::DeleteCacheFile() { DeleteLineInfoCache(GetPath()); }

void VirtualLineFile::DeleteLineInfoCache(const std::string& path) {
    LineInfoCache::Remove(LineInfoCache::GetCacheFileName(path));
}

}  // namespace vuna
