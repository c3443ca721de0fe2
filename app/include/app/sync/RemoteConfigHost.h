#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "platform/windows/Window.h"

namespace vuna {

// What the shared-configuration synchronisation needs of the main frame. Every call comes on
// the user-interface thread.
class RemoteConfigHost {
public:
    virtual ~RemoteConfigHost() = default;
    // The configuration the program runs with.
    virtual CIAppConfig SyncProgramConfig() = 0;
    // A status-bar text (with "I:<image>|" in front for an icon).
    virtual void ShowSyncStatus(const std::u16string& text) = 0;
    virtual void PrintSyncLine(const std::u16string& line) = 0;
    // Tells the open views that the alias or highlight set with this UID changed.
    virtual void SyncChangedHighlights(const std::u16string& uid) = 0;
    // Marks groups of settings as changed; the host applies them later.
    virtual void MarkSyncChangedSettings(uint32_t bits) = 0;
    // The window that receives "CMainFrame::UserConfigUpdate" when a download has finished.
    virtual plat::Hwnd SyncNotifyWindow() = 0;
};

}  // namespace vuna
