#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "orvik/WorkPackage.h"
#include "platform/windows/Window.h"

namespace vuna {

class ConfigServerClient;
class RemoteConfig;
struct ServerCopyFile;

// The registered message "CMainFrame::UserConfigUpdate".
plat::MsgId UserConfigUpdateMessageId();

// One download of the shared configuration on the standard thread pool. It reads only its own
// fields, which the user-interface thread filled before queuing it, and hands back by posting
// "CMainFrame::UserConfigUpdate" to mainFrame. Its owner deletes it after the message; an owner
// that goes away first abandons it, and the package then deletes itself without posting.
class UpdateUserConfig : public Orvik::WorkPackage {
public:
    UpdateUserConfig(RemoteConfig& owner, std::u16string accountId, std::u16string userFilePath,
                     std::u16string changeId, std::u16string key, plat::Hwnd mainFrame);
    void run(std::int32_t threadIndex) override;
    ~UpdateUserConfig() override;

    // Until run() has done its work.
    void WaitUntilRun();
    bool HasRun() const;
    // For the owner going away: true when the package has run and the owner is to delete it;
    // false when it still runs and will delete itself.
    bool Abandon();

    const std::u16string accountId;
    const std::u16string userFilePath;
    const std::u16string changeId;
    const std::u16string key;
    // Written by run() before it posts; read by the owner only after the message (or the wait).
    std::u16string newChangeId;
    const bool download = true;
    const plat::Hwnd mainFrame;
    // Not used by run(), which may outlive it.
    RemoteConfig& owner;

private:
    struct Done {
        std::mutex lock;
        std::condition_variable signal;
        bool done = false;       // guarded by lock
        bool abandoned = false;  // guarded by lock
    };
    ConfigServerClient& m_client;                  // lives for the process (tests: longer than the package)
    std::shared_ptr<ServerCopyFile> m_serverFile;  // shared with the owner
    // Shared, so that run() can signal after its owner may already have deleted the package.
    std::shared_ptr<Done> m_done = std::make_shared<Done>();
};

}  // namespace vuna
