#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "orvik/CritSect.h"
#include "orvik/LoginInfo.h"
#include "orvik/OrvikApi.h"
#include "orvik/ProxyInfo.h"
#include "orvik/RemoteFileInfo.h"

// One libcurl easy handle that reads one remote file (HTTP, HTTPS, FTP, FTPS, SFTP, SCP) into a
// local file, whole or from an offset on, and answers size-and-time queries without a body.
//
// Requests run on one thread at a time; killSocket, getFileInfo, getLastError and the cancel
// flag may be used from any other thread. Failures are libcurl result codes (getLastError gives
// the user's text); no exception leaves the loader.
class ORVIK_API CurlLoader {
public:
    CurlLoader(const std::u16string& localFile, const std::u16string& url, const ProxyInfo& proxy,
               const LoginInfo& login, int timeoutMs, int connectTimeoutMs, const std::atomic<bool>* cancel);
    ~CurlLoader();
    CurlLoader(const CurlLoader&) = delete;
    CurlLoader& operator=(const CurlLoader&) = delete;

    // The versions of libcurl and of the TLS and SSH libraries it uses, as they report them at
    // run time ("8.5.0", "OpenSSL/3.0.15", "libssh2/1.11.0"); empty for a library it lacks.
    struct LibraryVersions {
        std::string curl;
        std::string ssl;
        std::string ssh;
    };
    static LibraryVersions getLibraryVersions();

    bool isValid() const { return m_handle != nullptr; }
    bool hasError() const { return getLastResult() != 0; }
    int getLastResult() const { return m_lastResult.load(std::memory_order_relaxed); }
    // The text of the last result, with libcurl's own detail after ": " when there is one.
    std::u16string getLastError() const;
    RemoteFileInfo getFileInfo() const;

    // Size (left as the caller set it when the server tells none) and time (-1 when unknown) of
    // the remote file. The last argument is not read.
    bool getSizeAndTime(std::int64_t& size, std::int64_t& time, bool* unused);
    // The remote file, or its part from offset on, into localFile. A failed read leaves the local
    // file as it was before (a ranged read cut back to the offset).
    bool readContent(const char16_t* localFile, std::int64_t offset);
    // False for SCP, which has no ranges.
    bool supportsPartialLoading() const;
    // True when the URL differs from the stored one.
    bool updateSettings(const std::u16string& url, const LoginInfo& login);

    void setStaticParameters();
    void setCredentials();
    void setProxySettings();

    // Shuts the current connection down, so that a transfer running on another thread fails at
    // once; libcurl still closes the socket itself.
    void killSocket();
    void end() {}

    // The loader writes the percentage (0..100) of a running read there; null for none.
    void setPercentageTarget(std::atomic<std::uint16_t>* target) { m_percentage = target; }
    // Size of the local copy after the last read.
    std::uint64_t getLocalBytes() const { return m_localBytes.load(std::memory_order_relaxed); }
    const std::string& getUrl() const { return m_url; }
    // The login in use, in its scrambled form.
    LoginInfo getLogin() const { return LoginInfo(m_user, m_password, m_extra); }
    // A second cancel flag for the requests that follow, besides the loader's own; null for
    // none. Set on the thread that runs the requests.
    void setRequestCancel(const std::atomic<bool>* cancel) { m_requestCancel = cancel; }

    int progressCallback(double total, double now, double uploadTotal, double uploadNow);
    static std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* loader);
    std::size_t writeToFile(const char* data, std::size_t size, std::size_t count);
    static std::size_t throw_away(char* data, std::size_t size, std::size_t count, void* user);

    struct Transfer;

private:
    void prepareRequest();
    void finishRequest(int code);
    bool isCancelled() const;
    std::uint64_t now() const;

    std::atomic<std::uint64_t> m_localBytes{0};
    std::uint64_t m_transferStart = 0;
    std::atomic<std::uint16_t>* m_percentage = nullptr;
    int m_timeoutMs;
    int m_connectTimeoutMs;
    std::uint64_t m_lastProgressTick = 0;
    bool m_reading = false;  // a read runs, not a size query
    RemoteFileInfo m_info;   // under m_recordLock
    std::u16string m_localFile;
    std::string m_url;
    std::u16string m_user;      // scrambled
    std::u16string m_password;  // scrambled
    std::u16string m_extra;
    const std::atomic<bool>* m_cancel;
    const std::atomic<bool>* m_requestCancel = nullptr;
    void* m_handle = nullptr;
    void* m_multi = nullptr;  // runs the handle's transfers and keeps its connections
    std::atomic<int> m_lastResult{0};
    mutable CritSect m_recordLock;  // guards m_info and m_lastErrorDetail
    std::u16string m_lastErrorDetail;
    std::u16string m_proxyHost;
    std::u16string m_proxyUser;
    std::u16string m_proxyPassword;  // scrambled
    std::uint16_t m_proxyPort = 0;
    std::int32_t m_proxyKind = 0;

    friend struct Transfer;
    std::unique_ptr<Transfer> m_transfer;  // the handle's callbacks and the target of a read
};
