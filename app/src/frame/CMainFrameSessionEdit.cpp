// File > Sessions > Edit... and New...: the session settings of a session file.

#include "app/frame/CMainFrame.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSessionDialog.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/FileSystem.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"

namespace vuna {
namespace {

constexpr uint32_t kEditSessionCommand = 33124;
constexpr uint32_t kNewSessionCommand = 33146;

CMainFrame::SessionDialogRunner& Runner() {
    static CMainFrame::SessionDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetSessionDialogRunner(SessionDialogRunner runner) { Runner() = std::move(runner); }

std::u16string CMainFrame::EditSessionFile(const std::u16string& path) {
    ConfigBasePtr base = createConfigBase();
    if (!base || path.empty()) return {};
    ConfigObject* root = nullptr;
    if (FileSystem::existsFile(path)) {
        // A damaged file is not edited: OK would write what could be read over all of it.
        if (!base->load(path.c_str(), ::GetConfigFactory())) {
            plat::MessageBox(GetHwnd(), u"The session file\n" + path + u"\ncannot be read.", u"Edit session",
                             plat::MB_OK | plat::MB_ICONERROR);
            return {};
        }
        root = base->getRoot();
    } else {
        root = base->createRoot(path.c_str(), ::GetConfigFactory(), ::Session::kTypeId);
    }
    ::Session* loaded = dynamic_cast<::Session*>(root);
    if (!loaded) {
        if (root) root->Release();
        return {};
    }
    CSessionDialog dialog(CISession(loaded, false), std::move(base));
    const plat::Hwnd focus = plat::GetFocus();
    plat::Hwnd owner = plat::GetForegroundWindow();
    if (!owner || !plat::IsWindow(owner)) owner = GetHwnd();
    const intptr_t result = Runner() ? Runner()(dialog, owner) : dialog.DoModal(owner);
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    if (result == plat::IDOK && dialog.Changed() && !dialog.SavedAs()) {
        if (CloseSessionViews(path)) OpenSession(path, true);
        return {};
    }
    if (result == CSessionDialog::kOpenId) return dialog.SessionFileName();
    return {};
}

plat::LResult CMainFrame::OnSessionCommand(MapCall& call) {
    const uint32_t id = call.CommandId();
    // "Edit current session" is the view commands' (they take it first).
    if (id != kEditSessionCommand && id != kNewSessionCommand) return 0;
    std::u16string path = AskSessionFileName(id == kEditSessionCommand);
    if (path.empty()) return 0;
    // The file dialog adds no extension to an open request; without it the file would not open
    // as a session.
    if (id == kNewSessionCommand && FileSystem::getFileExtension(path).empty()) path += u".vnsf";
    if (m_config.get())
        if (CIRecentSettings recent = m_config.getRecentSettings();
            recent.get() && recent.getDirectories().get())
            recent.getDirectories().setSessionOpenDir(FileSystem::getFileDirectory(path).c_str());
    const std::u16string chosen = EditSessionFile(path);
    if (!chosen.empty()) OpenSession(chosen, true);
    return 0;
}

}  // namespace vuna
