#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/sync/ConfigServerClient.h"
#include "app/sync/RemoteConfigHost.h"
#include "config/ConfigWrappers.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/FileFind.h"

namespace vuna {

class UpdateUserConfig;

// Orders the file names of the shared code files: without case first, then exactly, so that names
// differing only by case stay two files.
struct CaseInsensitiveLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const;
};

// The folders the synchronisation works in.
struct RemoteConfigPaths {
    std::u16string sharedFolder;  // holds local.cfg and server.cfg
    std::u16string codeFolder;    // the common macro folder, whose "*.cs" files are shared
    std::u16string userFilePath;  // "user.bin" of the user data folder: its name is the server's file name
};

// server.cfg and the lock that keeps its two writers (the download on the pool thread and the
// send on the user-interface thread) apart; each writes a temporary file and renames it over the
// old one, so that a reader never sees half a file.
struct ServerCopyFile {
    explicit ServerCopyFile(std::u16string filePath) : path(std::move(filePath)) {}
    const std::u16string path;
    std::mutex lock;
};

// The shared part of the user configuration and its exchange with the configuration server:
// local.cfg is what this machine last built for sending, server.cfg what it last received or
// sent. Everything but the download runs on the user-interface thread.
class RemoteConfig {
public:
    // A received configuration that unpacks to more than this is refused.
    static constexpr uint64_t kMaxServerConfigBytes = uint64_t(64) << 20;
    // Loads both files, creating each that is missing.
    RemoteConfig(RemoteConfigPaths paths, RemoteConfigHost& host,
                 ConfigServerClient& client = ConfigServerClient::Instance());
    // A download that still runs finishes on its own and posts nothing.
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    const std::u16string& LocalPath() const { return m_localPath; }
    const std::u16string& ServerPath() const { return m_serverFile->path; }
    const RemoteConfigPaths& Paths() const { return m_paths; }

    // A new holder with the file loaded; a file that cannot be loaded is replaced by an empty
    // configuration, which is saved.
    static CIAppConfig LoadOrCreate(const std::u16string& path, ConfigBasePtr& holder);
    CIAppConfig GetLocalConfig(bool reload);
    CIAppConfig GetServerConfig(bool reload);

    // Queues a download unless one is pending, the encryption id is empty or busy is set.
    void StartUpdate();
    bool IsUpdatePending() const { return m_pending != nullptr; }
    // Applies the finished download (the frame's answer to "CMainFrame::UserConfigUpdate").
    void OnUserConfigUpdate();
    // Replaces the program's shared gallery items by those of server.cfg.
    void ApplyServerConfig();
    // The same, for callers that take an answer.
    bool ApplySharedGallery();
    void BuildLocalConfig();
    void SendSharedSettings();
    // 1 sent, 0 unchanged on the server, -1 no connection, -3 upload identity refused.
    int32_t UploadContent(const std::u16string& accountId, const std::u16string& fileName,
                          const std::vector<unsigned char>& payload, const std::u16string& uploadId);
    // -2 for a missing or empty file, else as UploadContent.
    int32_t UploadFile(const std::u16string& path, const std::u16string& accountId,
                       const std::u16string& fileName, const std::u16string& uploadId);
    // Pool thread: the identity of the server's copy, written to server.cfg when it holds
    // content; empty when nothing usable came.
    std::u16string DownloadServerConfig(const std::u16string& accountId, const std::u16string& userFilePath,
                                        const std::u16string& changeId, const std::u16string& key);
    // The same without the object: what the package runs.
    static std::u16string DownloadServerConfig(ConfigServerClient& client, ServerCopyFile& serverFile,
                                               const std::u16string& accountId,
                                               const std::u16string& userFilePath,
                                               const std::u16string& changeId, const std::u16string& key);
    // Empty for an empty key, and for data that does not decrypt under the key.
    static std::vector<unsigned char> CryptPayload(const std::vector<unsigned char>& bytes,
                                                   const std::u16string& key, bool encrypt);

    void SyncCodeFiles(CISharedConfig localShared);
    void WriteCodeFiles(CISharedConfig serverShared);
    std::map<std::u16string, Orvik::FileFind::Entry, CaseInsensitiveLess> ListLocalCodeFiles() const;
    static std::map<std::u16string, CICodeFile, CaseInsensitiveLess> CodeFilesOf(CISharedConfig shared);

    // The edit dialogs' busy flag (the frame's EditDialogBusyFlag); user-interface thread only.
    bool* BusyFlag() { return &m_busy; }
    bool Busy() const { return m_busy; }

private:
    RemoteConfigPaths m_paths;
    std::u16string m_localPath;
    std::shared_ptr<ServerCopyFile> m_serverFile;
    RemoteConfigHost& m_host;
    ConfigServerClient& m_client;

public:
    ConfigServerClient& Client() { return m_client; }
    const std::shared_ptr<ServerCopyFile>& ServerFile() const { return m_serverFile; }

private:
    UpdateUserConfig* m_pending = nullptr;
    bool m_busy = false;
    bool m_mergingDownload = false;  // a received copy is being merged
    ConfigBasePtr m_serverBase;
    ConfigBasePtr m_localBase;
};

// Broadcasts every alias set, then every highlight filter, whose fingerprint differs from the one
// recorded under its UID (or that was not recorded).
void NotifyChangedSharedItems(RemoteConfigHost& host, CIGallery gallery,
                              const std::map<std::u16string, std::u16string>& fingerprints);
// "I:<image index>|text": a status text with an icon.
std::u16string FormatStatusText(uint32_t iconId, const std::u16string& text);
// 1234567 -> "1.234.567".
std::u16string FormatGroupedNumber(uint64_t value);

}  // namespace vuna
