// Remote files: the URL command, the connection test before a remote view opens, the settings of
// an open remote view, and the login prompt.

#include <atomic>
#include <string>

#include "FocusKeeper.h"
#include "app/frame/CMainFrame.h"
#include "dialogs/CCredentialsDialog.h"
#include "dialogs/CUrlDialog.h"
#include "orvik/FilePathString.h"
#include "orvik/PasswordScrambling.h"
#include "orvik/RemoteFileHandler.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/FormatString.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerRemoteConnect = 15;
constexpr int32_t kRemoteConnectPeriodMs = 1000;

CMainFrame::UrlDialogRunner& UrlRunner() {
    static CMainFrame::UrlDialogRunner runner;
    return runner;
}

CMainFrame::CredentialsDialogRunner& CredentialsRunner() {
    static CMainFrame::CredentialsDialogRunner runner;
    return runner;
}

intptr_t RunUrlDialog(CUrlDialog& dialog, plat::Hwnd owner) {
    return UrlRunner() ? UrlRunner()(dialog, owner) : dialog.DoModal(owner);
}

}  // namespace

std::u16string CMainFrame::MaskPassword(const std::u16string& text) {
    // "scheme://user:password@host": everything between the user's ":" and the "@" goes.
    std::u16string masked = text;
    for (size_t scheme = masked.find(u"://"); scheme != std::u16string::npos;
         scheme = masked.find(u"://", scheme + 3)) {
        const size_t start = scheme + 3;
        const size_t end = masked.find_first_of(u"/@", start);
        if (end == std::u16string::npos || masked[end] != u'@') continue;
        const size_t colon = masked.find(u':', start);
        if (colon == std::u16string::npos || colon > end) continue;
        masked.replace(colon + 1, end - colon - 1, u"****");
    }
    return masked;
}

void CMainFrame::SetUrlDialogRunner(UrlDialogRunner runner) { UrlRunner() = std::move(runner); }

void CMainFrame::SetCredentialsDialogRunner(CredentialsDialogRunner runner) {
    CredentialsRunner() = std::move(runner);
}

bool CMainFrame::AskCredentials(const std::u16string& address, std::u16string& user, std::u16string& password,
                                bool& remember) {
    // A dialog belongs to the user-interface thread; a worker asking gets no answer.
    if (!plat::MessageQueue::IsUiThread()) return false;
    CCredentialsDialog dialog;
    dialog.address = address;
    const plat::Hwnd owner = plat::GetForegroundWindow();
    dialog.mainWindow = owner;
    const intptr_t answer = CredentialsRunner() ? CredentialsRunner()(dialog, owner) : dialog.DoModal(owner);
    if (answer != plat::IDOK) return false;
    user = dialog.userName;
    password = dialog.password;
    remember = dialog.storeCredentials;
    Orvik::wipeSecret(dialog.password);
    return true;
}

bool CMainFrame::LoginPromptCallback(const std::u16string& url, std::u16string& user,
                                     std::u16string& password, bool& remember) {
    return AskCredentials(url, user, password, remember);
}

CFileView* CMainFrame::OpenRemoteFiles(CIRecentFileSetting entry) {
    if (!entry.get()) return nullptr;
    const AccountCredentials login = LoginOfSetting(entry);
    std::shared_ptr<RemoteFileHandler> handler = RegisterRemoteHandler(entry, login);
    if (handler) {
        m_remoteUnderTest = handler;
        SetFrameTimer(kTimerRemoteConnect, kRemoteConnectPeriodMs);
        // The connection test and then the first load of the local copy: a source that answers
        // the size query but fails the transfer must not open as an empty view.
        bool canceled = false;
        const auto connectAndLoad = [this, &handler, &canceled]() -> std::u16string {
            ProgressTask<std::u16string> task;
            task.caption = u"Trying to connect...";
            task.timeDriven = true;
            task.expectedDuration = (m_config.get() ? int32_t(m_config.getRemoteTimeout()) : 10000) / 10;
            m_remoteTestCancel = &task.cancelRequested;
            // The load has no cancel flag of its own: timer 15 ends its transfer on request.
            SetRemoteOpenCancel(&task.cancelRequested, [&handler] { handler->cancel(); });
            std::u16string result;
            try {
                result = RunWithProgress(task, [&handler](std::atomic<uint16_t>*, std::atomic<bool>* cancel) {
                    std::u16string error = handler->tryConnect(nullptr, cancel);
                    if (!error.empty() || cancel->load()) return error;
                    handler->updateContent();
                    return handler->hasError() ? handler->getLastError() : std::u16string();
                });
            } catch (const std::exception&) {
                result = u"The connection test could not be started.";
            }
            SetRemoteOpenCancel(nullptr, {});
            canceled = task.cancelRequested.load();
            m_remoteTestCancel = nullptr;
            return result;
        };
        std::u16string error = connectAndLoad();
        // The worker's prompt cannot show a dialog: a refused login is asked for here, once.
        if (!error.empty() && handler->loginRefused() && handler->askForLogin()) error = connectAndLoad();
        if (error.empty() && handler->hasPromptedLogin()) {
            // The login is stored with the entry only when the user asked for that.
            LoginInfo answered;
            if (handler->rememberedLogin(answered)) {
                entry.setUserName(answered.user().c_str());
                entry.setPassword(answered.password().c_str());
                entry.setStoreCredentials(true);
            }
        }
        SetFrameTimer(kTimerRemoteConnect, -1);
        m_remoteUnderTest.reset();
        // A cancelled handler loads nothing more: the view would stay empty.
        if (error.empty() && canceled) {
            RemoteFileHandler::unregisterHandler(handler);
            return nullptr;
        }
        if (!error.empty()) {
            RemoteFileHandler::unregisterHandler(handler);
            std::u16string current(entry.getCurrentPath());
            if (current.empty()) current = entry.getFilePath();
            const std::u16string text =
                FormatString(u"Connect to\n%s\nfailed: \"%s\"", MaskPassword(current), MaskPassword(error));
            if (m_remoteOpenFailures)
                m_remoteOpenFailures->push_back(text);
            else
                ShowMessageBox(text, u"Connect failed", plat::MB_OK | plat::MB_ICONWARNING);
            return nullptr;
        }
    }
    // The view shares this handler, with the loaded copy and any answered login.
    CFileView* view = OpenViewFromSetting(entry, true, true, true, false);
    if (handler) RemoteFileHandler::unregisterHandler(handler);
    return view;
}

void CMainFrame::ShowRemoteOpenFailures(const std::vector<std::u16string>& failures) {
    if (failures.empty()) return;
    std::u16string text;
    for (const std::u16string& failure : failures) text += (text.empty() ? u"" : u"\n\n") + failure;
    ShowMessageBox(text, u"Connect failed", plat::MB_OK | plat::MB_ICONWARNING);
}

plat::LResult CMainFrame::OnMapOpenUrl(MapCall&) {
    const FocusKeeper focus;
    CUrlDialog dialog{CIRecentFileSetting()};
    dialog.mainWindow = GetHwnd();
    if (RunUrlDialog(dialog, GetHwnd()) != plat::IDOK || dialog.address.empty()) return 0;
    CIRecentFileSetting entry = FindRecentFileSetting(dialog.address, CFileView::kTypeUrl);
    if (!entry.get()) return 0;
    entry.setFilePath(dialog.address.c_str());
    entry.setAutoUpdate(dialog.autoUpdate);
    entry.setUpdateInterval(dialog.updateInterval);
    entry.setStoreCredentials(dialog.storeCredentials);
    entry.setUsePatterns(dialog.usePatterns);
    entry.setPlainPassword(dialog.password.c_str());
    entry.setPlainUserName(dialog.userName.c_str());
    entry.setCertificate(dialog.certificate.c_str());
    entry.setCurrentPath(dialog.address.c_str());
    if (CFileView* open = FindView(dialog.address, CFileView::kTypeUrl)) {
        ActivateView(open);
        return 0;
    }
    OpenRemoteFiles(entry);
    return 0;
}

plat::LResult CMainFrame::OnMapTabDoubleClick(MapCall& call) {
    const auto* record = plat::UnpackPointer<const TabPointRecord>(call.lParam);
    if (!record || IsPaneWindow(record->window)) return 0;
    CFileView* active = GetActiveView(false);
    CLargeFileView* view = active ? active->GetLogView() : nullptr;
    if (!view || !view->GetRecentFile().get() || view->GetRecentFile().getType() != CFileView::kTypeUrl)
        return 0;
    const FocusKeeper focus;
    CIRecentFileSetting entry = view->GetRecentFile();
    CUrlDialog dialog(entry);
    dialog.mainWindow = GetHwnd();
    if (RunUrlDialog(dialog, GetHwnd()) != plat::IDOK) return 0;
    entry.setFilePath(dialog.address.c_str());
    entry.setCurrentPath(dialog.address.c_str());
    entry.setCertificate(dialog.certificate.c_str());
    // Scrambled with a fresh seed at every store; an empty text stays empty.
    entry.setPlainUserName(dialog.userName.c_str());
    entry.setPlainPassword(dialog.password.c_str());
    entry.setAutoUpdate(dialog.autoUpdate);
    entry.setStoreCredentials(dialog.storeCredentials);
    entry.setUpdateInterval(dialog.updateInterval);
    view->UpdateRemoteSettings();
    return 0;
}

}  // namespace vuna
