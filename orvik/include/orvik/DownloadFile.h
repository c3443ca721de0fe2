#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "orvik/LoginInfo.h"
#include "orvik/OrvikApi.h"
#include "orvik/ProxyInfo.h"
#include "orvik/RemoteFileInfo.h"

// Downloads one remote file into a local target, optionally resuming at an offset of the target,
// and asks for the remote file's time and size. Every operation uses a fresh easy handle.
// A failed download leaves no partial target: a whole download replaces the target only once it
// is complete, a resumed one is cut back to where it began.
//
// One download at a time per object; the received counter, the percentage and the cancel flag
// are the caller's, shared with its progress view on another thread.
class ORVIK_API DownloadFile {
public:
    DownloadFile(const std::u16string& targetFile, const std::u16string& url, const ProxyInfo& proxy,
                 const LoginInfo& login, const std::atomic<bool>* cancel);

    bool download(std::atomic<std::int64_t>* received, std::int64_t offset,
                  std::atomic<std::uint16_t>* percentage, const std::atomic<bool>* cancel);
    RemoteFileInfo getFileInfo();
    std::u16string getLastError() const;
    bool hasError() const { return m_lastResult != 0; }
    int getLastResult() const { return m_lastResult; }
    std::uint64_t getLoadedSize() const { return static_cast<std::uint64_t>(m_loadedSize); }
    void setDownloadSize(std::int64_t size) { m_expectedSize = size; }
    const std::u16string& targetFile() const { return m_targetFile; }
    // True when the URL differs from the stored one.
    bool updateSettings(const std::u16string& url, const LoginInfo& login);

    struct Transfer;

private:
    static const char16_t* getErrorFromCode(int code);
    void logCode(int code) const;
    void setCredentials(void* handle) const;
    static std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* self);
    std::size_t writeToFile(const char* data, std::size_t size, std::size_t count);
    static std::size_t throw_away(char* data, std::size_t size, std::size_t count, void* user);
    void applyProxy(void* handle) const;

    int m_lastResult = 2;
    std::atomic<std::int64_t>* m_received = nullptr;
    std::int64_t m_thisDownload = 0;
    const std::atomic<bool>* m_cancel;
    std::atomic<std::uint16_t>* m_percentage = nullptr;
    std::u16string m_targetFile;
    std::string m_url;
    std::u16string m_user;      // scrambled
    std::u16string m_password;  // scrambled
    bool m_hasCredentials = false;
    std::u16string m_proxyHost;
    std::u16string m_proxyUser;
    std::u16string m_proxyPassword;  // scrambled
    std::uint16_t m_proxyPort = 0;
    std::int32_t m_proxyKind = 0;
    std::int64_t m_expectedSize = 25000000;
    std::int64_t m_loadedSize = 0;
    Transfer* m_transfer = nullptr;  // only while download runs
};
