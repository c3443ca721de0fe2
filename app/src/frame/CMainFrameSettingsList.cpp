// What the preferences list asks of the main frame.

#include "app/DesktopRegistration.h"
#include "app/ProcessState.h"
#include "app/frame/CMainFrame.h"
#include "orvik/FileSystem.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {

void CMainFrame::UpdateAllViews(uint32_t flags, bool now) {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    if (IsWindow()) plat::SendMessage(GetHwnd(), id, plat::WParam(flags), now ? 1 : 0);
}

std::vector<plat::Hwnd> CMainFrame::ViewListWindows() {
    std::vector<plat::Hwnd> windows;
    for (CFileView* view : m_views) {
        if (CLargeFileView* list = view ? view->GetLogView() : nullptr; list && list->IsWindow())
            windows.push_back(list->GetHwnd());
    }
    return windows;
}

// No macro is known to the frame yet: the lists of macros stay empty.
std::vector<std::u16string> CMainFrame::GetMacroNames(bool) { return {}; }
std::vector<std::u16string> CMainFrame::FormatterNames() { return {}; }

bool CMainFrame::IsPortable() { return m_startupFolders && m_startupFolders->portable; }

void CMainFrame::RegisterFileTypes(std::u16string_view extensions, bool registering) {
    RegisterLogFileTypes(extensions, registering);
}

void CMainFrame::UpdateOpenWithLists(std::u16string_view oldText, std::u16string_view newText) {
    UpdateOpenWithRegistration(oldText, newText);
}

void CMainFrame::SetNetworkDrives(std::u16string_view folders) { FileSystem::setNetworkDrives(folders); }

void CMainFrame::SetTempFolder(std::u16string_view folder) { FileSystem::setTempFolder(folder); }

void CMainFrame::SetFilterSourceLimit(int64_t lines) { ProcessState::SetFilterLineLimit(lines); }

}  // namespace vuna
