#include "orvik/CurlLoader.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "CurlSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

struct CurlLoader::Transfer {
    std::mutex socketLock;  // guards socket
    curl_socket_t socket = CURL_SOCKET_BAD;
    OrvikCurl::LocalTarget target;
    OrvikCurl::HostKeyCheck hostKeys;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static curl_socket_t openSocket(void* data, curlsocktype, struct curl_sockaddr* address) {
        auto* self = static_cast<Transfer*>(data);
        const curl_socket_t s =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        std::lock_guard<std::mutex> lock(self->socketLock);
        self->socket = s;
        return s;
    }
    static int closeSocket(void* data, curl_socket_t s) {
        auto* self = static_cast<Transfer*>(data);
        {
            std::lock_guard<std::mutex> lock(self->socketLock);
            if (self->socket == s) self->socket = CURL_SOCKET_BAD;
        }
        return ::close(s);
    }
    static int xferInfo(void* data, curl_off_t total, curl_off_t now, curl_off_t uploadTotal,
                        curl_off_t uploadNow) {
        return static_cast<CurlLoader*>(data)->progressCallback(
            static_cast<double>(total), static_cast<double>(now), static_cast<double>(uploadTotal),
            static_cast<double>(uploadNow));
    }
};

namespace {

Orvik::DebugMessenger& debugLog() { return Orvik::DebugMessenger::getInstance(); }
bool debugOn() { return debugLog().getLevel() > 2; }

bool cancelled(const std::atomic<bool>* flag) {
    return flag != nullptr && flag->load(std::memory_order_relaxed);
}

}  // namespace

CurlLoader::LibraryVersions CurlLoader::getLibraryVersions() {
    LibraryVersions versions;
    if (const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW)) {
        if (info->version) versions.curl = info->version;
        if (info->ssl_version) versions.ssl = info->ssl_version;
        if (info->age >= CURLVERSION_THIRD && info->libssh_version) versions.ssh = info->libssh_version;
    }
    return versions;
}

CurlLoader::CurlLoader(const std::u16string& localFile, const std::u16string& url, const ProxyInfo& proxy,
                       const LoginInfo& login, int timeoutMs, int connectTimeoutMs,
                       const std::atomic<bool>* cancel)
    : m_timeoutMs(timeoutMs),
      m_connectTimeoutMs(connectTimeoutMs),
      m_localFile(localFile),
      m_cancel(cancel),
      m_transfer(std::make_unique<Transfer>()) {
    const OrvikCurl::ProxySettings p = OrvikCurl::ProxySettings::from(proxy);
    m_proxyHost = p.host;
    m_proxyUser = p.user;
    m_proxyPassword = p.password;
    m_proxyPort = p.port;
    m_proxyKind = p.kind;
    OrvikCurl::globalInit();
    m_handle = curl_easy_init();
    m_multi = curl_multi_init();
    if (m_multi == nullptr && m_handle != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(m_handle));
        m_handle = nullptr;
    }
    m_url = OrvikCurl::normaliseUrl(url);
    m_user = login.user();
    m_password = login.password();
    m_extra = login.extra();
    if (m_handle != nullptr) setStaticParameters();
}

CurlLoader::~CurlLoader() {
    if (m_handle != nullptr) curl_easy_cleanup(static_cast<CURL*>(m_handle));
    if (m_multi != nullptr) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

bool CurlLoader::isCancelled() const { return cancelled(m_cancel) || cancelled(m_requestCancel); }

std::uint64_t CurlLoader::now() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

bool CurlLoader::updateSettings(const std::u16string& url, const LoginInfo& login) {
    const std::string newUrl = OrvikCurl::normaliseUrl(url);
    const bool changed = newUrl != m_url;
    m_url = newUrl;
    m_user = login.user();
    m_password = login.password();
    m_extra = login.extra();
    if (m_handle != nullptr) setStaticParameters();
    return changed;
}

void CurlLoader::setStaticParameters() {
    CURL* h = static_cast<CURL*>(m_handle);
    curl_easy_setopt(h, CURLOPT_URL, m_url.c_str());
    const bool plainFtp = OrvikCurl::startsWithNoCase(m_url, "ftp://");
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(plainFtp ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    OrvikCurl::applySafetyOptions(h, m_transfer->hostKeys);
    setCredentials();
    setProxySettings();
}

void CurlLoader::setCredentials() {
    OrvikCurl::applyLogin(static_cast<CURL*>(m_handle), m_user, m_password, nullptr);
}

void CurlLoader::setProxySettings() {
    OrvikCurl::ProxySettings p;
    p.kind = m_proxyKind;
    p.host = m_proxyHost;
    p.user = m_proxyUser;
    p.password = m_proxyPassword;
    p.port = m_proxyPort;
    OrvikCurl::applyProxy(static_cast<CURL*>(m_handle), p);
}

bool CurlLoader::supportsPartialLoading() const { return !OrvikCurl::startsWithNoCase(m_url, "scp:"); }

void CurlLoader::prepareRequest() {
    CURL* h = static_cast<CURL*>(m_handle);
    // Settings may have changed since the handle was set up.
    OrvikCurl::applySafetyOptions(h, m_transfer->hostKeys);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &Transfer::openSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, m_transfer.get());
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &Transfer::closeSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, m_transfer.get());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeoutMs));
    // The progress callback keeps the record of a read; it also refuses to go on after a cancel.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::xferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    m_transfer->errorBuffer[0] = 0;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_transfer->errorBuffer);
}

void CurlLoader::finishRequest(int code) {
    std::u16string detail;
    if (code != 0) {
        if (!m_transfer->hostKeys.error.empty()) {
            detail = m_transfer->hostKeys.error;
        } else {
            m_transfer->errorBuffer[CURL_ERROR_SIZE - 1] = 0;
            detail = Orvik::fromUtf8(m_transfer->errorBuffer);
        }
    }
    {
        CritSectLock lock(m_recordLock);
        m_lastErrorDetail = detail;
    }
    m_lastResult.store(code, std::memory_order_relaxed);
}

bool CurlLoader::getSizeAndTime(std::int64_t& size, std::int64_t& time, bool*) {
    if (m_handle == nullptr) {
        finishRequest(CURLE_FAILED_INIT);
        return false;
    }
    CURL* h = static_cast<CURL*>(m_handle);
    prepareRequest();
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeoutMs));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlLoader::throw_away);
    curl_easy_setopt(h, CURLOPT_RANGE, nullptr);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlLoader::throw_away);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    m_transferStart = now();
    const int code = OrvikCurl::resultOf(
        h, OrvikCurl::perform(static_cast<CURLM*>(m_multi), h, m_cancel, m_requestCancel));
    finishRequest(code);
    if (code != 0) return false;
    time = -1;
    curl_off_t fileTime = -1;
    if (curl_easy_getinfo(h, CURLINFO_FILETIME_T, &fileTime) == CURLE_OK) time = fileTime;
    curl_off_t length = -1;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
        size = length;
    return true;
}

bool CurlLoader::readContent(const char16_t* localFile, std::int64_t offset) {
    if (m_handle == nullptr) {
        finishRequest(CURLE_FAILED_INIT);
        return false;
    }
    if (offset < 0) offset = 0;
    const std::string path =
        Orvik::toUtf8(localFile != nullptr ? std::u16string_view(localFile) : m_localFile);
    if (!m_transfer->target.open(path, offset)) {
        if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Cannot open the local copy %S", path);
        finishRequest(CURLE_FAILED_INIT);
        return false;
    }
    CURL* h = static_cast<CURL*>(m_handle);
    prepareRequest();
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_FILETIME, 0L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlLoader::throw_away);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlLoader::writeCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(h, CURLOPT_HEADER, 0L);
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Reading from offset %lld", offset);
    const std::string range = Orvik::format("%lld-", offset);
    curl_easy_setopt(h, CURLOPT_RANGE, offset != 0 ? range.c_str() : nullptr);
    m_transferStart = now();
    m_lastProgressTick = m_transferStart;
    m_reading = true;
    int code = OrvikCurl::resultOf(
        h, OrvikCurl::perform(static_cast<CURLM*>(m_multi), h, m_cancel, m_requestCancel));
    m_reading = false;
    if (!m_transfer->target.finish(code == 0) && code == 0) code = CURLE_WRITE_ERROR;
    if (code == 0)
        m_localBytes.store(static_cast<std::uint64_t>(m_transfer->target.size()), std::memory_order_relaxed);
    finishRequest(code);
    return code == 0;
}

std::u16string CurlLoader::getLastError() const {
    const int code = getLastResult();
    std::u16string text = OrvikCurl::codeText(code, true);
    if (code == 0) return text;
    CritSectLock lock(m_recordLock);
    if (!m_lastErrorDetail.empty()) text = Orvik::format(u"%s: %s", text, m_lastErrorDetail);
    return text;
}

RemoteFileInfo CurlLoader::getFileInfo() const {
    CritSectLock lock(m_recordLock);
    return m_info;
}

void CurlLoader::killSocket() {
    std::lock_guard<std::mutex> lock(m_transfer->socketLock);
    if (m_transfer->socket != CURL_SOCKET_BAD) ::shutdown(m_transfer->socket, SHUT_RDWR);
}

int CurlLoader::progressCallback(double total, double received, double, double) {
    // A size query only looks for a cancel; the record belongs to the last read.
    if (!m_reading) return isCancelled() ? -1 : 0;
    const std::uint64_t tick = now();
    const std::uint64_t sinceStart = tick > m_transferStart ? tick - m_transferStart : 0;
    if (debugOn()) {
        const double rate =
            sinceStart > 0 ? received * 1000.0 / static_cast<double>(sinceStart) / 1024.0 : 0.0;
        debugLog().writeMessage(Orvik::eLevelDebug, u"Load - ticks %lld %20f, %f B/s",
                                static_cast<long long>(tick - m_lastProgressTick), received, rate);
    }
    m_lastProgressTick = tick;
    if (m_percentage != nullptr) {
        const auto percent =
            total > 0 ? static_cast<std::uint16_t>(received * 100.0 / total) : std::uint16_t{100};
        m_percentage->store(percent > 100 ? std::uint16_t{100} : percent, std::memory_order_relaxed);
    }
    {
        CritSectLock lock(m_recordLock);
        m_info.transferLoaded = static_cast<std::int64_t>(received);
        m_info.transferTotal = static_cast<std::int64_t>(total);
        m_info.transferSeconds = static_cast<double>(sinceStart) / 1000.0;
    }
    return isCancelled() ? -1 : 0;
}

std::size_t CurlLoader::writeCallback(char* data, std::size_t size, std::size_t count, void* loader) {
    auto* self = static_cast<CurlLoader*>(loader);
    if (self->isCancelled()) return 0;
    return self->writeToFile(data, size, count);
}

std::size_t CurlLoader::writeToFile(const char* data, std::size_t size, std::size_t count) {
    const std::size_t bytes = size * count;
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Write download to file (%d)", bytes);
    if (isCancelled()) {
        if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Call was canceled -- write failed");
        return 0;
    }
    const std::size_t written = m_transfer->target.write(static_cast<CURL*>(m_handle), data, bytes);
    if (written < bytes && debugOn()) {
        debugLog().writeMessage(Orvik::eLevelDebug, u"Write to file said %d -- request was %d", written,
                                bytes);
    }
    // A short write ends the transfer: a copy with a gap must never count as complete.
    return written;
}

std::size_t CurlLoader::throw_away(char*, std::size_t size, std::size_t count, void*) { return size * count; }
