#pragma once

#include "dialogs/SettingsListHost.h"

namespace vuna {

class CMainFrame;

// The main frame as the preferences list's host: its views and start-up folders, and the desktop
// registration, drives, temporary folder and filter limit of the process. The effects act at once:
// a dialog that edits a working copy keeps them until the copy is applied.
class FrameSettingsListHost : public SettingsListHost {
public:
    explicit FrameSettingsListHost(CMainFrame& frame) : m_frame(frame) {}

    void BroadcastTimePatternTest(const char16_t* pattern) override;
    void UpdateAllViews(uint32_t flags, bool now) override;
    std::vector<plat::Hwnd> ViewListWindows() override;
    std::vector<std::u16string> GetMacroNames(bool sharedOnly) override;
    std::vector<std::u16string> FormatterNames() override;
    bool IsPortable() override;
    void RegisterFileTypes(std::u16string_view extensions, bool registering) override;
    void UpdateOpenWithLists(std::u16string_view oldText, std::u16string_view newText) override;
    void SetNetworkDrives(std::u16string_view folders) override;
    void SetTempFolder(std::u16string_view folder) override;
    void SetFilterSourceLimit(int64_t lines) override;
    void ApplyColorScheme(CIVunaColoring coloring, bool dark) override;
    bool RegisterConfigClient(std::u16string_view accountId, int32_t& error, std::u16string& uploadId,
                              std::string& reason) override;
    bool UnregisterConfigClient(std::u16string_view accountId, std::string& reason) override;
    std::u16string SharedCodeFilePath() override;
    void ShowFileInExplorer(std::u16string_view path) override;

private:
    CMainFrame& m_frame;
};

}  // namespace vuna
