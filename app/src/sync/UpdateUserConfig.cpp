/*
 * Runs one download of the server config as a package of work, then reports its end to waiting
 * threads and, by a posted message, to the main window. The run, the waiting and the abandoning
 * meet in a shared Done block. Its lock settles who deletes the package: run() itself if it was
 * abandoned before the run was marked done, otherwise the other side.
 */
#include "app/sync/UpdateUserConfig.h"

#include <utility>

#include "app/sync/RemoteConfig.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {

plat::MsgId UserConfigUpdateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::UserConfigUpdate");
    return id;
}

UpdateUserConfig::UpdateUserConfig(RemoteConfig& owner_, std::u16string accountId_,
                                   std::u16string userFilePath_, std::u16string changeId_,
                                   std::u16string key_, plat::Hwnd mainFrame_)
    : accountId(std::move(accountId_)),
      userFilePath(std::move(userFilePath_)),
      changeId(std::move(changeId_)),
      key(std::move(key_)),
      mainFrame(mainFrame_),
      owner(owner_),
      m_client(owner_.Client()),
      m_serverFile(owner_.ServerFile()) {}

UpdateUserConfig::~UpdateUserConfig() = default;

void UpdateUserConfig::run(std::int32_t) {
    // The owner may delete the package as soon as it is marked done: nothing of it is touched
    // afterwards but these copies.
    const std::shared_ptr<Done> done = m_done;
    if (download)
        newChangeId = RemoteConfig::DownloadServerConfig(m_client, *m_serverFile, accountId, userFilePath,
                                                         changeId, key);
    const plat::Hwnd window = mainFrame;
    bool abandoned = false;
    {
        std::lock_guard<std::mutex> lock(done->lock);
        done->done = true;
        abandoned = done->abandoned;
    }
    done->signal.notify_all();
    if (abandoned) {
        delete this;
        return;
    }
    plat::PostMessage(window, UserConfigUpdateMessageId(), 0, 0);
}

// Returns true when the run was already marked done: run() will not delete the package then, so
// deletion stays with the caller's side. After false, run() deletes it at its end and the caller
// must not touch it again.
bool UpdateUserConfig::Abandon() {
    std::lock_guard<std::mutex> lock(m_done->lock);
    m_done->abandoned = true;
    return m_done->done;
}

void UpdateUserConfig::WaitUntilRun() {
    std::unique_lock<std::mutex> lock(m_done->lock);
    // The condition is checked before sleeping, so a run that ended earlier lets the caller
    // through at once.
    m_done->signal.wait(lock, [this] { return m_done->done; });
}

bool UpdateUserConfig::HasRun() const {
    std::lock_guard<std::mutex> lock(m_done->lock);
    return m_done->done;
}

}  // namespace vuna
