// The frame's side of the shared-configuration synchronisation.

#include <memory>
#include <utility>

#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "app/sync/RemoteConfig.h"
#include "orvik/FileSystem.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerSharedConfig = 8;
constexpr uint32_t kTimerSharedConfigAfterUpdate = 14;
// Another check ten minutes after each update.
constexpr int32_t kAfterUpdatePeriodMs = 600000;

}  // namespace

// What the synchronisation asks of the frame.
class FrameSyncHost : public RemoteConfigHost {
public:
    explicit FrameSyncHost(CMainFrame& frame) : m_frame(frame) {}
    CIAppConfig SyncProgramConfig() override { return m_frame.AppConfig(); }
    void ShowSyncStatus(const std::u16string& text) override {
        // The id is registered once and kept in a static. The text travels as a bare pointer, so
        // the message must be sent and not posted: SendMessage returns only after it has been
        // handled, while the string still exists.
        static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::ShowStatusBarString");
        plat::SendMessage(m_frame.GetHwnd(), id, 1, plat::PackPointer<plat::LParam>(text.c_str()));
    }
    void PrintSyncLine(const std::u16string& line) override { m_frame.PrintToOutputPane(0, line); }
    void SyncChangedHighlights(const std::u16string& uid) override { m_frame.BroadcastChangeHighlights(uid); }
    // Marked, then applied with the next deferred update of the views.
    void MarkSyncChangedSettings(uint32_t bits) override {
        // The bits are stored before the message is posted, because the handler runs later from
        // the message loop and must find them there. Without a window the mark is kept and nothing
        // is posted.
        m_frame.MarkChangedSettings(bits);
        static const plat::MsgId updateAllViews = plat::RegisterWindowMessage(u"UpdateAllViews");
        if (m_frame.IsWindow()) plat::PostMessage(m_frame.GetHwnd(), updateAllViews, 0, 0);
    }
    plat::Hwnd SyncNotifyWindow() override { return m_frame.GetHwnd(); }

private:
    CMainFrame& m_frame;
};

// Members are built in declaration order, and the constructor of remote receives host. Host must
// therefore stay declared first.
struct CMainFrame::SyncState {
    SyncState(CMainFrame& frame, RemoteConfigPaths paths, ConfigServerClient& client)
        : host(frame), remote(std::make_shared<RemoteConfig>(std::move(paths), host, client)) {}
    FrameSyncHost host;
    std::shared_ptr<RemoteConfig> remote;
};

std::shared_ptr<CMainFrame::SyncState> CMainFrame::MakeSyncState(RemoteConfigPaths paths,
                                                                 ConfigServerClient& client) {
    return std::make_shared<SyncState>(*this, std::move(paths), client);
}

RemoteConfigPaths CMainFrame::InstalledSyncPaths() {
    const InstallPaths& installed = InstallPaths::Get();
    // Trailing slashes are cut off, so "/opt/macros//" becomes "/opt/macros". The size test keeps
    // a lone "/" from shrinking to an empty path.
    std::u16string codeFolder = FileSystem::getFileDirectory(installed.commonMacroCodeFile);
    while (codeFolder.size() > 1 && codeFolder.back() == u'/') codeFolder.pop_back();
    return {installed.sharedFolder, codeFolder, installed.userDataFolder + u"/user.bin"};
}

void CMainFrame::SetSharedConfigSync(RemoteConfigPaths paths, ConfigServerClient& client) {
    // The old state is released before the new one is built, so the frame never holds both. The
    // methods below dereference m_sync unchecked and need a state to be in place.
    m_sync.reset();
    m_sync = MakeSyncState(std::move(paths), client);
}

RemoteConfig& CMainFrame::SharedConfigSync() { return *m_sync->remote; }

bool* CMainFrame::EditDialogBusyFlag() { return m_sync->remote->BusyFlag(); }

void CMainFrame::StartSharedConfigUpdate() { m_sync->remote->StartUpdate(); }

plat::LResult CMainFrame::OnUserConfigUpdate(MapCall&) {
    // This must come before the configuration is read, or the timer would be set with the interval
    // from before the merge.
    m_sync->remote->OnUserConfigUpdate();
    // A merge may bring another interval.
    const CISharedConfig shared(m_config.get() ? m_config.get()->GetSharedConfig() : nullptr, false);
    // A timeout of zero or less leaves the periodic timer as it was.
    if (shared.get() && shared.getReloadTimeout() > 0)
        SetFrameTimer(kTimerSharedConfig, ReloadTimerPeriod(shared.getReloadTimeout()));
    // The table holds the period, so that the tick stops it: one check per update.
    SetFrameTimer(kTimerSharedConfigAfterUpdate, kAfterUpdatePeriodMs);
    return 0;
}

plat::LResult CMainFrame::OnLoadSharedSettings(MapCall&) {
    const CISharedConfig shared(m_config.get() ? m_config.get()->GetSharedConfig() : nullptr, false);
    // A missing or an empty encryption ID both mean that nothing is loaded.
    if (shared.get() && shared.getEncryptionID() && *shared.getEncryptionID()) m_sync->remote->StartUpdate();
    return 0;
}

plat::LResult CMainFrame::OnSendSharedSettings(MapCall&) {
    m_sync->remote->SendSharedSettings();
    return 0;
}

void CMainFrame::OnSharedConfigTimer(uint32_t id) {
    // The one-shot timer is stopped before any of the early returns, so it ends even when no check
    // follows. A negative period marks a timer that is already stopped.
    if (id == kTimerSharedConfigAfterUpdate && FrameTimerPeriod(id) >= 0) SetFrameTimer(id, -1);
    const CISharedConfig shared(m_config.get() ? m_config.get()->GetSharedConfig() : nullptr, false);
    // The remote upload flag holds back only these timed checks; OnLoadSharedSettings does not
    // look at it.
    if (!shared.get() || shared.getRemoteUpload()) return;
    if (!shared.getEncryptionID() || !*shared.getEncryptionID()) return;
    // A tick that meets a pending update is dropped, not queued.
    if (m_sync->remote->IsUpdatePending()) return;
    m_sync->remote->StartUpdate();
}

}  // namespace vuna
