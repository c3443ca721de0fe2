#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"
#include "platform/core/Hwnd.h"

namespace vuna {

// The preferences list's way to the program: the frame's services and every effect that reaches
// beyond the configuration it edits. A host whose list edits a working copy keeps the effects
// until that copy is applied. User-interface thread only.
class SettingsListHost {
public:
    virtual ~SettingsListHost() = default;

    // ---- frame services ----
    // Every view tests the pattern while it is typed; null ends the test.
    virtual void BroadcastTimePatternTest(const char16_t* pattern) = 0;
    // "UpdateAllViews" to the main frame (flags 0: all; now: at once, else after 100 ms).
    virtual void UpdateAllViews(uint32_t flags, bool now) = 0;
    // The list windows of the open views, in the frame's order.
    virtual std::vector<plat::Hwnd> ViewListWindows() = 0;
    // Sorted; sharedOnly keeps the macros of the shared macro folder.
    virtual std::vector<std::u16string> GetMacroNames(bool sharedOnly) = 0;
    // The formatter macros of the line preview, in the order its menu shows them.
    virtual std::vector<std::u16string> FormatterNames() = 0;
    // The program runs from a portable installation.
    virtual bool IsPortable() = 0;

    // ---- effects beyond the configuration ----
    // The blank-separated extensions join the desktop entry's types, or leave them.
    virtual void RegisterFileTypes(std::u16string_view extensions, bool registering) = 0;
    // The "Open with" registration follows the change from oldText to newText.
    virtual void UpdateOpenWithLists(std::u16string_view oldText, std::u16string_view newText) = 0;
    virtual void SetNetworkDrives(std::u16string_view folders) = 0;
    virtual void SetTempFolder(std::u16string_view folder) = 0;
    // The line engine's limit of filter source lines.
    virtual void SetFilterSourceLimit(int64_t lines) = 0;

    // ---- preference commands ----
    // Every colour of the set to the dark scheme, or back to its default.
    virtual void ApplyColorScheme(CIVunaColoring coloring, bool dark) = 0;
    // One registration of this computer as master with the configuration server; false with the
    // reason when the client failed and there is no answer.
    virtual bool RegisterConfigClient(std::u16string_view accountId, int32_t& error, std::u16string& uploadId,
                                      std::string& reason) = 0;
    virtual bool UnregisterConfigClient(std::u16string_view accountId, std::string& reason) = 0;
    // The shared macros' code file; empty when the installation has none.
    virtual std::u16string SharedCodeFilePath() = 0;
    // Shows the file selected in the file manager.
    virtual void ShowFileInExplorer(std::u16string_view path) = 0;
};

}  // namespace vuna
