#pragma once

// One machine of the shared-configuration tests: its own program configuration, shared folder
// and macro folder in a temporary folder, and a host that records what the synchronisation
// tells the frame.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/sync/RemoteConfig.h"
#include "config/ConfigInterfaces.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/Calendar.h"
#include "orvik/ConfigBase.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

namespace vuna::test {

class SyncHost : public RemoteConfigHost {
public:
    CIAppConfig SyncProgramConfig() override { return config; }
    void ShowSyncStatus(const std::u16string& text) override { statuses.push_back(text); }
    void PrintSyncLine(const std::u16string& line) override { lines.push_back(line); }
    void SyncChangedHighlights(const std::u16string& uid) override { broadcasts.push_back(uid); }
    void MarkSyncChangedSettings(uint32_t bits) override { changedBits |= bits; }
    plat::Hwnd SyncNotifyWindow() override { return {}; }

    CIAppConfig config;
    std::vector<std::u16string> statuses;
    std::vector<std::u16string> lines;
    std::vector<std::u16string> broadcasts;
    uint32_t changedBits = 0;
};

class SyncMachine {
public:
    explicit SyncMachine(ConfigServerClient* serverClient) : client(serverClient) {
        std::filesystem::create_directories(temp / "macros");
        programBase = createConfigBase();
        host.config = CIAppConfig(programBase->createRoot(Orvik::fromUtf8(temp / "vuna.cfg").c_str(),
                                                          ::GetConfigFactory(), AppConfig::kTypeId),
                                  false);
        remote = std::make_unique<RemoteConfig>(Paths(), host, *client);
    }

    RemoteConfigPaths Paths() const {
        return {Orvik::fromUtf8(temp / "shared"), Orvik::fromUtf8(temp / "macros"),
                Orvik::fromUtf8(temp / "user/user.bin")};
    }
    // The same folders over another client.
    void UseClient(std::unique_ptr<ConfigServerClient> other) {
        remote.reset();
        ownClient = std::move(other);
        client = ownClient.get();
        remote = std::make_unique<RemoteConfig>(Paths(), host, *client);
    }

    CISharedConfig Shared() const { return CISharedConfig(host.config.get()->GetSharedConfig(), false); }
    CISharedConfig LocalShared() const {
        return CISharedConfig(remote->GetLocalConfig(false).get()->GetSharedConfig(), false);
    }
    CIGallery Gallery() const { return host.config.getGallery(); }

    void MakeMaster(const std::string& uploadId, const std::u16string& key) {
        Shared().setRemoteId(Orvik::fromUtf8(uploadId).c_str());
        Shared().setEncryptionID(key.c_str());
        Shared().setAccountId(u"account-1");
    }

    void AddAlias(const std::u16string& name, const std::u16string& uid, bool shared) {
        StoredAliases* item = Gallery().get()->AddNewStoredAlias();
        item->SetName(name.c_str());
        item->SetUID(uid.c_str());
        item->SetExternManaged(shared);
        item->Release();
    }
    void AddHighlight(const std::u16string& name, const std::u16string& uid, bool shared) {
        StoredHighlightFilter* item = Gallery().get()->AddNewHighlightFilter();
        item->SetName(name.c_str());
        item->SetUID(uid.c_str());
        item->SetExternManaged(shared);
        item->Release();
    }
    // Makes the alias with this UID equal to the other machine's.
    void CopyAliasFrom(const SyncMachine& other, const std::u16string& uid) {
        StoredAliases* mine = FindAlias(*this, uid);
        StoredAliases* theirs = FindAlias(other, uid);
        if (mine && theirs) mine->Assign(theirs);
        if (mine) mine->Release();
        if (theirs) theirs->Release();
    }
    std::vector<std::u16string> AliasNames() const {
        std::vector<std::u16string> names;
        for (uint64_t i = 0; i < Gallery().get()->GetStoredAliasCount(); ++i) {
            StoredAliases* item = Gallery().get()->GetStoredAliasAt(i);
            names.push_back(std::u16string(item->GetName()) +
                            (item->GetExternManaged() ? u"(shared)" : u"(own)"));
            item->Release();
        }
        return names;
    }
    std::vector<std::u16string> HighlightNames() const {
        std::vector<std::u16string> names;
        for (uint64_t i = 0; i < Gallery().get()->GetHighlightFilterCount(); ++i) {
            StoredHighlightFilter* item = Gallery().get()->GetHighlightFilterAt(i);
            names.push_back(std::u16string(item->GetName()) +
                            (item->GetExternManaged() ? u"(shared)" : u"(own)"));
            item->Release();
        }
        return names;
    }

    std::string CodePath(const std::string& relative) const { return temp / ("macros/" + relative); }
    // A code file with its last write ageSeconds from now (negative: in the past).
    void WriteCode(const std::string& relative, const std::string& text, int ageSeconds) {
        std::filesystem::create_directories(std::filesystem::path(CodePath(relative)).parent_path());
        { std::ofstream(CodePath(relative), std::ios::binary) << text; }
        SetCodeTime(relative, ageSeconds);
    }
    void SetCodeTime(const std::string& relative, int ageSeconds) {
        const int64_t now = int64_t(Calendar::now64(false));
        FileSystem::setTimestamp(Orvik::fromUtf8(CodePath(relative)),
                                 uint64_t(now + int64_t(ageSeconds) * 10000000));
    }
    std::string ReadCode(const std::string& relative) const {
        std::ifstream in(CodePath(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The queued download has run; its message arrives.
    void FinishDownload() {
        Orvik::ThreadPool::getStandardThreadPool().waitForFinished();
        remote->OnUserConfigUpdate();
    }

    TempFolder temp;
    SyncHost host;
    ConfigBasePtr programBase;
    std::unique_ptr<ConfigServerClient> ownClient;
    ConfigServerClient* client;
    std::unique_ptr<RemoteConfig> remote;

private:
    static StoredAliases* FindAlias(const SyncMachine& machine, const std::u16string& uid) {
        const CIGallery gallery = machine.Gallery();
        for (uint64_t i = 0; i < gallery.get()->GetStoredAliasCount(); ++i) {
            StoredAliases* item = gallery.get()->GetStoredAliasAt(i);
            if (uid == item->GetUID()) return item;
            item->Release();
        }
        return nullptr;
    }
};

}  // namespace vuna::test
