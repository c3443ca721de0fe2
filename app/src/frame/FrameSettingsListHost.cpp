// What the preferences list asks of the main frame.

#include "app/DefaultConfig.h"
#include "app/DesktopRegistration.h"
#include "app/InstallPaths.h"
#include "app/ProcessState.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/FrameSettingsListHost.h"
#include "app/sync/ConfigMasterRegistration.h"
#include "app/sync/ConfigServerClient.h"
#include "orvik/FileSystem.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {

void FrameSettingsListHost::BroadcastTimePatternTest(const char16_t* pattern) {
    m_frame.BroadcastTimePatternTest(pattern);
}

void FrameSettingsListHost::UpdateAllViews(uint32_t flags, bool now) {
    // The id is registered on the first call and kept for the life of the process. The string must
    // match the one in the frame's message table, or OnUpdateAllViews never sees the message.
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    // Sent, not posted, so the frame has handled it when this returns. With now set, lParam is 1
    // and the frame applies the settings at once; with 0 it starts a short timer instead. Flags of
    // 0 arrive there as the update kind -1. A frame without a window gets nothing.
    if (m_frame.IsWindow()) plat::SendMessage(m_frame.GetHwnd(), id, plat::WParam(flags), now ? 1 : 0);
}

std::vector<plat::Hwnd> FrameSettingsListHost::ViewListWindows() {
    std::vector<plat::Hwnd> windows;
    for (CFileView* view : m_frame.Views()) {
        // Null views, views without a log view and lists without a window are left out, so the
        // result can be shorter than Views() and its positions do not match the frame's view
        // order.
        if (CLargeFileView* list = view ? view->GetLogView() : nullptr; list && list->IsWindow())
            windows.push_back(list->GetHwnd());
    }
    return windows;
}

// No macro is known to the frame yet: the lists of macros stay empty.
std::vector<std::u16string> FrameSettingsListHost::GetMacroNames(bool) { return {}; }
std::vector<std::u16string> FrameSettingsListHost::FormatterNames() { return {}; }

bool FrameSettingsListHost::IsPortable() { return m_frame.IsPortableInstallation(); }

void FrameSettingsListHost::RegisterFileTypes(std::u16string_view extensions, bool registering) {
    RegisterLogFileTypes(extensions, registering);
}

void FrameSettingsListHost::UpdateOpenWithLists(std::u16string_view oldText, std::u16string_view newText) {
    UpdateOpenWithRegistration(oldText, newText);
}

void FrameSettingsListHost::SetNetworkDrives(std::u16string_view folders) {
    FileSystem::setNetworkDrives(folders);
}

void FrameSettingsListHost::SetTempFolder(std::u16string_view folder) { FileSystem::setTempFolder(folder); }

void FrameSettingsListHost::SetFilterSourceLimit(int64_t lines) { ProcessState::SetFilterLineLimit(lines); }

void FrameSettingsListHost::ApplyColorScheme(CIVunaColoring coloring, bool dark) {
    // The namespace must be spelled out: inside the class the member of the same name hides the
    // free function, and an unqualified call would resolve to this method and recurse.
    vuna::ApplyColorScheme(coloring, dark);
}

// Adds the shared client instance to the call; error, uploadId and reason are passed through by
// reference, so what the registration writes there reaches the caller unchanged.
bool FrameSettingsListHost::RegisterConfigClient(std::u16string_view accountId, int32_t& error,
                                                 std::u16string& uploadId, std::string& reason) {
    return RegisterConfigMaster(ConfigServerClient::Instance(), accountId, error, uploadId, reason);
}

bool FrameSettingsListHost::UnregisterConfigClient(std::u16string_view accountId, std::string& reason) {
    return UnregisterConfigMaster(ConfigServerClient::Instance(), accountId, reason);
}

std::u16string FrameSettingsListHost::SharedCodeFilePath() { return InstallPaths::Get().commonMacroCodeFile; }

void FrameSettingsListHost::ShowFileInExplorer(std::u16string_view path) {
    FileSystem::showFileInExplorer(path);
}

}  // namespace vuna
