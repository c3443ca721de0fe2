#include <memory>
#include <string>
#include <utility>

#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"
#include "orvik/LoginInfo.h"
#include "orvik/RemoteFileHandler.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/FormatString.h"
#include "engine/VirtualLineFile.h"
#include "views/CLargeFileView.h"
#include "views/FormatThroughput.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

// ---- snippet links ------------------------------------------------------------------------------

CLargeFileView::Links::~Links() {
    if (snippetView && snippetView->m_links.snippetSource == &self) {
        snippetView->m_links.snippetSource = nullptr;
    }
    if (snippetSource && snippetSource->m_links.snippetView == &self) {
        snippetSource->m_links.snippetView = nullptr;
    }
}

void CLargeFileView::SetSnippetView(CLargeFileView* snippet) {
    if (m_links.snippetView == snippet) {
        return;
    }
    if (CLargeFileView* old = m_links.snippetView) {
        old->m_links.snippetSource = nullptr;
    }
    m_links.snippetView = snippet;
    if (snippet) {
        if (CLargeFileView* previous = snippet->m_links.snippetSource) {
            previous->m_links.snippetView = nullptr;
        }
        snippet->m_links.snippetSource = this;
    }
}

void CLargeFileView::UnlinkSnippetView() {
    if (m_links.snippetView && m_lineFile) {
        m_lineFile->ClearCollectedSelection();
    }
    if (CLargeFileView* owner = m_links.snippetSource) {
        if (owner->m_lineFile) {
            owner->m_lineFile->ClearCollectedSelection();
        }
        owner->m_links.snippetView = nullptr;
        owner->m_links.snippetSource = nullptr;
    }
    if (CLargeFileView* snippet = m_links.snippetView) {
        snippet->m_links.snippetSource = nullptr;
    }
    m_links.snippetView = nullptr;
    m_links.snippetSource = nullptr;
}

const char16_t* CLargeFileView::ChangedContentMark(bool derived, int32_t contentState) {
    constexpr int32_t kSelectionRemoved = 3;
    constexpr int32_t kSelectionKept = 4;
    return derived && (contentState == kSelectionRemoved || contentState == kSelectionKept) ? u"*" : u"";
}

// ---- remote sources -----------------------------------------------------------------------------

void CLargeFileView::RemoteUse::Release() {
    if (handler) {
        RemoteFileHandler::unregisterHandler(std::exchange(handler, nullptr));
    }
}

void CLargeFileView::SetRemoteFile(std::shared_ptr<RemoteFileHandler> remote) {
    if (remote == m_remote.handler) {
        return;
    }
    m_remote.Release();
    m_remote.handler = std::move(remote);
    if (m_remote.handler) {
        m_remote.handler->init();
    }
}

bool CLargeFileView::CloseRemoteFile() {
    const bool remote = m_recentFile.get() && m_recentFile.getType() == kTypeUrl;
    m_remote.Release();
    return remote;
}

void CLargeFileView::UpdateRemoteSettings() {
    if (!m_remote.handler || !m_recentFile.get()) {
        return;
    }
    const std::u16string current(m_recentFile.getCurrentPath());
    // The stored forms go on as they are: the loader unscrambles them itself.
    const std::u16string user(m_recentFile.getUserName());
    const std::u16string password(m_recentFile.getPassword());
    LoginInfo login(user, password, u"");
    if (user.empty() && password.empty()) {
        ViewHost* host = GetViewHost();
        const AccountCredentials account = host ? host->FindAccountForUrl(current) : AccountCredentials{};
        if (account.found) {
            login = LoginInfo(account.user, account.password, account.certificate);
        }
    }
    m_remote.handler->updateSettings(current, login, m_recentFile.getUpdateInterval(),
                                     m_recentFile.getAutoUpdate());
    // The tab shows the bare name of the new address; the cached caption stays what it was.
    const std::u16string name = FileSystem::getFileName(current);
    if (const plat::Hwnd tabs = TabStripWindow()) {
        plat::SendMessage(tabs, TabSetTextMessageId(), plat::PackPointer<plat::WParam>(name.c_str()),
                          GetHwnd().ToLParam());
    }
}

std::u16string CLargeFileView::GetRemoteFileInfoText() {
    const std::u16string current =
        m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : m_filePath;
    if (!m_remote.handler) {
        return current;
    }
    const RemoteFileInfo info = m_remote.handler->getFileInfo();
    std::u16string created;
    if (info.fileTime > 0) {
        const long long time = info.fileTime;
        created = u"\nFile created : " + Calendar::getString(time, false);
    }
    std::u16string error;
    if (m_remote.handler->hasError()) {
        error = u"\nConnection error: " + m_remote.handler->getLastError();
    }
    const uint64_t loaded = info.transferLoaded > 0 ? uint64_t(info.transferLoaded) : 0;
    return FormatString(u"%s\nAverage transfer rate: %s%s%s", current,
                        FormatThroughput(loaded, info.transferSeconds), created, error);
}

}  // namespace vuna
