#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "orvik/WorkPackage.h"
#include "platform/windows/Window.h"

namespace vuna {

class RemoteConfig;

// The registered message "CMainFrame::UserConfigUpdate".
plat::MsgId UserConfigUpdateMessageId();

// One download of the shared configuration on the standard thread pool. It reads only its own
// fields, which the user-interface thread filled before queuing it, and hands back by posting
// "CMainFrame::UserConfigUpdate" to mainFrame. Its owner deletes it after the message.
class UpdateUserConfig : public Orvik::WorkPackage {
public:
    UpdateUserConfig(RemoteConfig& owner, std::u16string accountId, std::u16string userFilePath,
                     std::u16string changeId, std::u16string key, plat::Hwnd mainFrame);
    void run(std::int32_t threadIndex) override;
    ~UpdateUserConfig() override;

    // Until run() has returned (for an owner that goes away while the package runs).
    void WaitUntilRun();
    bool HasRun() const;

    const std::u16string accountId;
    const std::u16string userFilePath;
    const std::u16string changeId;
    const std::u16string key;
    // Written by run() before it posts; read by the owner only after the message (or the wait).
    std::u16string newChangeId;
    const bool download = true;
    const plat::Hwnd mainFrame;
    RemoteConfig& owner;

private:
    struct Done {
        std::mutex lock;
        std::condition_variable signal;
        bool done = false;  // guarded by lock
    };
    // Shared, so that run() can signal after its owner may already have deleted the package.
    std::shared_ptr<Done> m_done = std::make_shared<Done>();
};

}  // namespace vuna
