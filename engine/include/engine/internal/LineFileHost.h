#pragma once

#include <cstdint>

#include "engine/CallbackEvent.h"
#include "engine/VirtualLineFileCallback.h"
#include "engine/TimestampFormat.h"

namespace vuna {

class ChangeState;
class LineIndex;
class SharedFileHandle;

// What the background work of a line file (LineFileBackground) may do with the file beyond its
// public operations: its block table and change state, its file handle, the notices to its view
// and the few steps on its read windows and view slot that only the file can take.
class LineFileHost {
public:
    virtual LineIndex& Index() = 0;
    virtual ChangeState& Changes() = 0;
    virtual SharedFileHandle& Handle() = 0;
    // The section's size as the file is now.
    virtual std::int64_t ReadSectionSize() = 0;
    virtual bool ChecksChanges() const = 0;
    virtual bool BackgroundPassOff() const = 0;
    // A reader that gave the mirror up gets it back (on a fresh start).
    virtual void RestoreMirrorChoice() = 0;
    // Copies of the compiled time formats, for a pass that must not see a new pattern half set.
    virtual void CopyTimeFormats(TimestampFormat<char>& format8, TimestampFormat<char16_t>& format16) = 0;

    // To the view: raised under the block lock, they wait until DeliverNotices.
    virtual void SendEvent(CallbackEvent event) = 0;
    virtual void Notify(eFileNotify code, std::int64_t value) = 0;
    // Delivers what waits, unless the calling thread still holds the block lock.
    virtual void DeliverNotices() = 0;

    // Drops the page and analysis windows and their records; with reopen the file is opened again.
    virtual void DropReadWindows(bool reopen) = 0;
    // The section starts after what the file holds now (clear) / at the file's start (reset);
    // the windows and the current block are forgotten.
    virtual void ClearSection() = 0;
    // The trigger search starts at 0 again, with the content that replaced the old.
    virtual void RestartTriggers() = 0;
    virtual void ResetSection() = 0;

    // The view set by SetCallback becomes the active one / the active view is detached.
    virtual void InstallPendingView() = 0;
    virtual void DetachView() = 0;
    virtual bool HasView() const = 0;

protected:
    ~LineFileHost() = default;
};

}  // namespace vuna
