// The background operations of VirtualLineFile: they forward to its LineFileBackground.
#include <unistd.h>

#include <algorithm>

#include "BlockLockScope.h"
#include "engine/internal/LineFileBackground.h"
#include "engine/internal/TriggerState.h"
#include "engine/internal/UpdateChecker.h"
#include "engine/LineInfoCache.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"

namespace vuna {

// Both stored values change even when no background work exists. The checker is told only when it
// exists and change checking is on.
void VirtualLineFile::SetUpdateInterval(std::int32_t milliseconds) {
    m_settings.updateInterval = milliseconds;
    m_updateInterval = milliseconds;
    if (m_backgroundWork && !m_noChangeCheck) m_backgroundWork->Checker().SetInterval(milliseconds);
}

// Without background work the request is dropped: nothing is kept for a later start, and the
// caller gets no sign of it.
void VirtualLineFile::QueueAction(eAsyncAction code, bool wait, bool clearQueue) {
    if (m_backgroundWork) m_backgroundWork->Queue(code, wait, clearQueue);
}

void VirtualLineFile::CancelAction(eCancelReason reason) {
    if (m_backgroundWork) m_backgroundWork->Cancel(reason);
}

std::int32_t VirtualLineFile::GetRunningAction() const {
    return m_backgroundWork ? m_backgroundWork->RunningAction() : eAsyncAction_none;
}

// The pointer leads into the background work object, so it must not be used after that object is
// gone. It is null when there is none, and callers must test for that.
const std::atomic<std::uint8_t>* VirtualLineFile::CancelFlag() const {
    return m_backgroundWork ? &m_backgroundWork->Actions().CancelFlag() : nullptr;
}

bool VirtualLineFile::IsCanceled() const {
    return m_backgroundWork && m_backgroundWork->Actions().IsCanceled();
}

// Cancels only a find, a search or a collect. Any other running action, such as the line analysis,
// goes on untouched.
void VirtualLineFile::StopFind() {
    const std::int32_t running = GetRunningAction();
    if (running != eAsyncAction_find && running != eAsyncAction_search && running != eAsyncAction_collect)
        return;
    CancelAction(eCancelReason_Stop);
    // Blocks without analysis still need the lines action, so it is queued once the cancel is
    // requested. A complete index needs no further pass.
    if (!m_index.IsAllAnalysed()) QueueAction(eAsyncAction_lines);
}

void VirtualLineFile::StopCountAction(bool suppressCollect) {
    const std::int32_t running = GetRunningAction();
    // A find counts here only when its parameters ask for nothing but a count; a find that
    // delivers matches is left running.
    const bool count = running == eAsyncAction_find && GetFindParameters().countOnly;
    if (!count && running != eAsyncAction_collect) return;
    CancelAction(eCancelReason_Stop);
    if (!m_index.IsAllAnalysed()) QueueAction(eAsyncAction_lines);
    // Queued behind the lines action, so that the analysis is requested before the collecting. A
    // caller that wants no new collect passes true.
    if (!suppressCollect) QueueAction(eAsyncAction_collect);
}

void VirtualLineFile::StopBackgroundThreads() {
    if (m_backgroundWork) m_backgroundWork->Stop();
}

// A result of 0 from PostCommand leaves the detaching to the posted command. With no background
// work, or any other result, the view is detached here on the calling thread.
void VirtualLineFile::Disconnect() {
    if (m_backgroundWork && m_backgroundWork->Checker().PostCommand(eAsyncCommand_disconnect, true) == 0)
        return;
    DetachView();
}

void VirtualLineFile::RequestClear() { QueueAction(eAsyncAction_clear, true); }

void VirtualLineFile::RequestReset() { QueueAction(eAsyncAction_reset, true); }

void VirtualLineFile::ClearView() {
    if (m_backgroundWork) m_backgroundWork->ClearView();
}

void VirtualLineFile::ResetView() {
    if (m_backgroundWork) m_backgroundWork->ResetView();
}

// A deleted or recreated file makes the loaded windows and block table worthless, so they are
// rebuilt first; other states need only the state change at the end.
void VirtualLineFile::AcknowledgeChange() {
    const std::int32_t old = m_changes.Acknowledge();
    if (old == eFileState_Deleted || old == eFileState_Recreated) {
        {
            // The inner scope ends this hold before ResetBlockInfo runs. The section size is then
            // set under a new hold, after the reset.
            BlockLockScope hold(*this);
            DropReadWindows(true);
            m_index.SetStaleFrom(-1);
        }
        ResetBlockInfo();
        BlockLockScope hold(*this);
        m_index.SetSectionSize(m_reader.GetSize());
    }
    // Skipped when the state is already unchanged, so a repeated acknowledge neither writes the
    // trace nor raises the level again.
    if (m_changes.FileState() != eFileState_Unchanged) {
        if (Orvik::DebugMessenger::getInstance().getLevel() > 2)
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Changed %p to \"%s\"", static_cast<const void*>(this), FileStateName(eFileState_Unchanged));
        m_changes.SetFileState(eFileState_Unchanged);
        m_changes.RaiseLevel(1);
    }
}

// The threads stop before the file is unlinked and the windows are emptied, so that no background
// action is still working on them.
void VirtualLineFile::CloseAndDelete() {
    StopBackgroundThreads();
    ::unlink(GetPath().c_str());
    EmptyReadWindows();
}

void VirtualLineFile::DeleteCacheFile() { DeleteLineInfoCache(GetPath()); }

void VirtualLineFile::DeleteLineInfoCache(const std::string& path) {
    LineInfoCache::Remove(LineInfoCache::GetCacheFileName(path));
}

// ---- line-information cache ---------------------------------------------------------------

bool VirtualLineFile::LoadLineInfoCache() {
    const bool trace = Orvik::DebugMessenger::getInstance().getLevel() > 2;
    // The stored table describes the file from offset 0. After ClearSection has moved the start,
    // its blocks would not line up.
    if (!m_useLineInfoCache || m_reader.GetHandle().GetSectionStart() != 0) return false;
    const std::string name = LineInfoCache::GetCacheFileName(GetPath());
    auto content = LineInfoCache::Load(name, GetPath(), m_settings.blockSize);
    if (!content) {
        m_index.MarkIncomplete();
        return false;
    }
    const std::int64_t bs = m_settings.blockSize;
    // The division rounds up, because a partly filled last block counts too: 2500 bytes in blocks
    // of 1000 give (2500 + 999) / 1000 = 3. A cache with another number of blocks belongs to
    // another size of the file.
    if (static_cast<std::int64_t>(content->blocks.size()) != (m_index.SectionSize() + bs - 1) / bs)
        return false;
    // The stored block 0 goes in first and is then analysed from the file, which gives the
    // comparisons below a present state to hold against the stored one.
    m_index.SeedLive(content->blocks[0]);
    analyzeBlock(m_analysis, 0, LineIndex::Which::kLive, true, false);
    if (m_timePattern != content->pattern) {
        if (trace)
            Orvik::DebugMessenger::getInstance().writeMessage(u"Resetting block info (change detected!!!!)");
        // Takes the seeded block out again; otherwise a refused cache would leave its first entry
        // in the live table.
        m_index.ClearLive();
        return false;
    }
    // Block 0 as it is now must still agree with the stored one.
    const BlockEntry& now = m_index.Live()[0];
    const BlockEntry& stored = content->blocks[0];
    if (now.lineEnds != stored.lineEnds || now.flags != stored.flags) {
        m_index.ClearLive();
        return false;
    }
    // The samples are moved out, so content must not be used for them after this call.
    m_index.AdoptCached(content->blocks, content->ascending, std::move(content->samples),
                        content->containsNul);
    if (trace) Orvik::DebugMessenger::getInstance().writeMessage(u"Load cached line info succeeded");
    return true;
}

// Saves only a finished, exact table of a file at rest. In the other cases the old cache is
// removed, so that the next open cannot load a table that no longer fits.
void VirtualLineFile::SaveLineInfoCache(std::int64_t lastChange) {
    const std::string name = LineInfoCache::GetCacheFileName(GetPath());
    if (name.empty()) return;
    // Held to the end, because live is a reference into the index and must not change while it is
    // tested and copied.
    BlockLockScope hold(*this);
    // A lastChange of 0 counts as quiet. Otherwise 1000 units of Now() must have passed: a change
    // at 5000 still blocks the save at 5999, but not at 6000.
    const bool quiet = lastChange == 0 || UpdateChecker::Now() - lastChange >= 1000;
    const LineIndex::Table& live = m_index.Live();
    // A cleared view shows a section that the next open does not: its table fits no file.
    const bool exact = !live.empty() && std::none_of(live.begin(), live.end(),
                                                     [](const BlockEntry& e) { return e.IsEstimate(); });
    if (!m_index.IsAllAnalysed() || !exact || !quiet || m_reader.GetHandle().GetSectionStart() != 0) {
        LineInfoCache::Remove(name);
        return;
    }
    LineInfoCache::Content content;
    content.ascending = m_index.TimesAscending();
    content.blockSize = m_settings.blockSize;
    content.pattern = m_timePattern;
    content.blocks = live;
    content.samples = m_index.DensitySamples();
    if (!LineInfoCache::Save(name, GetPath(), content)) LineInfoCache::Remove(name);
}

// ---- what the background work may do --------------------------------------------------------

SharedFileHandle& VirtualLineFile::Handle() { return m_reader.GetHandle(); }

std::int64_t VirtualLineFile::ReadSectionSize() { return m_reader.GetSize(); }

// Both formats are copied under one lock, so the caller gets a matching pair and can use it
// without holding the lock.
void VirtualLineFile::CopyTimeFormats(TimestampFormat<char>& format8, TimestampFormat<char16_t>& format16) {
    TracedLock hold(m_index.Lock());
    format8 = m_format8;
    format16 = m_format16;
}

// Hides the present content without touching the file: the section start moves on by the current
// size. A section that starts at 500 and has 200 bytes then starts at 700.
void VirtualLineFile::ClearSection() {
    BlockLockScope hold(*this);
    // Read before the start moves, since the new start is computed from it.
    const std::int64_t size = m_reader.GetSize();
    m_index.SetSectionSize(-1);
    m_currentBlock = -1;
    SharedFileHandle& handle = m_reader.GetHandle();
    handle.SetSectionStart(handle.GetSectionStart() + size);
    m_index.MarkIncomplete();
    m_triggers->Restart();
    DropReadWindows(true);
}

void VirtualLineFile::RestartTriggers() { m_triggers->Restart(); }

// The counterpart of ClearSection: with the start back at 0 the whole file is shown again, and the
// index has to be built anew.
void VirtualLineFile::ResetSection() {
    BlockLockScope hold(*this);
    m_index.SetSectionSize(-1);
    m_currentBlock = -1;
    m_index.MarkIncomplete();
    m_reader.GetHandle().SetSectionStart(0);
}

// Takes the pending callback over once and clears it. A second call without a new pending callback
// therefore leaves the file unconnected.
void VirtualLineFile::InstallPendingView() {
    TracedLock hold(m_callbackLock);
    m_callback = m_pendingCallback;
    m_pendingCallback = nullptr;
    m_connected = m_callback.load() != nullptr;
}

// Callback and connected flag change under the same lock as in InstallPendingView, so a holder of
// that lock sees them agree.
void VirtualLineFile::DetachView() {
    TracedLock hold(m_callbackLock);
    m_callback = nullptr;
    m_connected = false;
}

}  // namespace vuna
