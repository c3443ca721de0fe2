#include "orvik/DownloadFile.h"

#include <chrono>
#include <thread>

#include "CurlSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/PasswordScrambling.h"
#include "orvik/TextConvert.h"

struct DownloadFile::Transfer {
    OrvikCurl::LocalTarget target;
    OrvikCurl::HostKeyCheck hostKeys;
    CURL* handle = nullptr;
};

namespace {

Orvik::DebugMessenger& debugLog() { return Orvik::DebugMessenger::getInstance(); }
bool debugOn() { return debugLog().getLevel() > 2; }

bool bothPresent(const std::u16string& user, const std::u16string& password) {
    std::u16string u = Orvik::unscramblePassword(user);
    std::u16string p = Orvik::unscramblePassword(password);
    const bool present = !u.empty() && !p.empty();
    Orvik::wipeSecret(u);
    Orvik::wipeSecret(p);
    return present;
}

}  // namespace

DownloadFile::DownloadFile(const std::u16string& targetFile, const std::u16string& url,
                           const ProxyInfo& proxy, const LoginInfo& login, const std::atomic<bool>* cancel)
    : m_cancel(cancel),
      m_targetFile(targetFile),
      m_url(OrvikCurl::normaliseUrl(url)),
      m_user(login.user()),
      m_password(login.password()),
      m_hasCredentials(bothPresent(login.user(), login.password())) {
    const OrvikCurl::ProxySettings p = OrvikCurl::ProxySettings::from(proxy);
    m_proxyHost = p.host;
    m_proxyUser = p.user;
    m_proxyPassword = p.password;
    m_proxyPort = p.port;
    m_proxyKind = p.kind;
}

bool DownloadFile::updateSettings(const std::u16string& url, const LoginInfo& login) {
    const std::string newUrl = Orvik::toUtf8(url);
    const bool changed = newUrl != m_url;
    m_url = newUrl;
    m_user = login.user();
    m_password = login.password();
    m_hasCredentials = bothPresent(m_user, m_password);
    return changed;
}

const char16_t* DownloadFile::getErrorFromCode(int code) {
    static thread_local std::u16string text;
    text = code == 64 || code == 79 ? Orvik::format(u"Unexpected error occurred (%d)", code)
                                    : OrvikCurl::codeText(code, false);
    return text.c_str();
}

std::u16string DownloadFile::getLastError() const { return getErrorFromCode(m_lastResult); }

void DownloadFile::logCode(int code) const {
    if (code != 0 && debugOn()) {
        debugLog().writeMessage(Orvik::eLevelDebug, u"CURL code %d = %s", code, getErrorFromCode(code));
    }
}

void DownloadFile::setCredentials(void* handle) const {
    if (m_hasCredentials) {
        OrvikCurl::applyLogin(static_cast<CURL*>(handle), m_user, m_password, nullptr);
    } else {
        OrvikCurl::applyLogin(static_cast<CURL*>(handle), {}, {}, "Anonymous");
    }
}

void DownloadFile::applyProxy(void* handle) const {
    OrvikCurl::ProxySettings p;
    p.kind = m_proxyKind;
    p.host = m_proxyHost;
    p.user = m_proxyUser;
    p.password = m_proxyPassword;
    p.port = m_proxyPort;
    OrvikCurl::applyProxy(static_cast<CURL*>(handle), p);
}

bool DownloadFile::download(std::atomic<std::int64_t>* received, std::int64_t offset,
                            std::atomic<std::uint16_t>* percentage, const std::atomic<bool>* cancel) {
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Starting download (from %lld)", offset);
    if (offset < 0) offset = 0;
    m_percentage = percentage;
    m_cancel = cancel;
    m_received = received;
    if (m_percentage != nullptr) {
        m_percentage->store(m_expectedSize < 0 ? 100 : 0, std::memory_order_relaxed);
    }
    m_lastResult = CURLE_FAILED_INIT;
    OrvikCurl::globalInit();
    Transfer transfer;
    transfer.handle = curl_easy_init();
    if (transfer.handle != nullptr) {
        CURL* h = transfer.handle;
        if (transfer.target.open(Orvik::toUtf8(m_targetFile), offset)) {
            m_transfer = &transfer;
            setCredentials(h);
            curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            OrvikCurl::applySafetyOptions(h, transfer.hostKeys);
            curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(h, CURLOPT_URL, m_url.c_str());
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &DownloadFile::writeCallback);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
            curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &DownloadFile::throw_away);
            const std::string range = Orvik::format("%lld-", offset);
            if (offset != 0) curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
            applyProxy(h);
            int code = OrvikCurl::resultOf(h, OrvikCurl::perform(nullptr, h, m_cancel));
            if (code == CURLE_ABORTED_BY_CALLBACK) code = CURLE_WRITE_ERROR;
            if (!transfer.target.finish(code == 0) && code == 0) code = CURLE_WRITE_ERROR;
            m_lastResult = code;
            logCode(code);
            m_transfer = nullptr;
        } else if (debugOn()) {
            debugLog().writeMessage(Orvik::eLevelDebug, u"Cannot open the download target %s", m_targetFile);
        }
        curl_easy_cleanup(h);
    }
    if (m_received != nullptr) m_received->store(m_thisDownload, std::memory_order_relaxed);
    m_thisDownload = 0;
    if (debugOn()) {
        debugLog().writeMessage(Orvik::eLevelDebug, u"Finished download (%lld bytes received)",
                                m_received != nullptr ? m_received->load(std::memory_order_relaxed) : 0);
    }
    return m_lastResult == 0;
}

std::size_t DownloadFile::writeCallback(char* data, std::size_t size, std::size_t count, void* self) {
    auto* d = static_cast<DownloadFile*>(self);
    if (d->m_cancel != nullptr && d->m_cancel->load(std::memory_order_relaxed)) return 0;
    if (d->m_received != nullptr) {
        d->m_received->fetch_add(static_cast<std::int64_t>(size * count), std::memory_order_relaxed);
    }
    return d->writeToFile(data, size, count);
}

std::size_t DownloadFile::writeToFile(const char* data, std::size_t size, std::size_t count) {
    const std::size_t bytes = size * count;
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Write download to file (%d)", bytes);
    if (m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed)) {
        if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Call was canceled -- write failed");
        return 0;
    }
    const std::size_t written = m_transfer->target.write(m_transfer->handle, data, bytes);
    if (written < bytes && debugOn()) {
        debugLog().writeMessage(Orvik::eLevelDebug, u"Write to file said %d -- request was %d", written,
                                bytes);
    }
    m_loadedSize += static_cast<std::int64_t>(written);
    m_thisDownload += static_cast<std::int64_t>(written);
    if (m_expectedSize > 0 && m_percentage != nullptr) {
        const std::int64_t percent = m_loadedSize * 100 / m_expectedSize;
        m_percentage->store(static_cast<std::uint16_t>(percent > 100 ? 100 : percent),
                            std::memory_order_relaxed);
    }
    // A short write (full disk) fails the download; the target is then left as it was.
    return written;
}

std::size_t DownloadFile::throw_away(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

RemoteFileInfo DownloadFile::getFileInfo() {
    RemoteFileInfo info;
    OrvikCurl::globalInit();
    CURL* h = curl_easy_init();
    if (h == nullptr) return info;
    OrvikCurl::HostKeyCheck hostKeys;
    char errorBuffer[300] = {};
    curl_easy_setopt(h, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &DownloadFile::throw_away);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &DownloadFile::throw_away);
    curl_easy_setopt(h, CURLOPT_HEADER, 0L);
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    OrvikCurl::applySafetyOptions(h, hostKeys);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    setCredentials(h);
    applyProxy(h);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    const int code = OrvikCurl::resultOf(h, OrvikCurl::perform(nullptr, h, nullptr));
    m_lastResult = code;
    logCode(code);
    auto& log = debugLog();
    if (code == 0) {
        curl_off_t fileTime = -1;
        if (curl_easy_getinfo(h, CURLINFO_FILETIME_T, &fileTime) == CURLE_OK && fileTime >= 0)
            info.fileTime = fileTime;
        curl_off_t length = -1;
        if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
            info.fileSize = length;
            if (log.getLevel() > 1) log.writeMessage(Orvik::eLevelWarning, u"Curl call returned OK");
        }
        if (log.getLevel() > 1) log.writeMessage(Orvik::eLevelWarning, u"Curl call succeeded");
    } else if (log.getLevel() > 1) {
        errorBuffer[sizeof errorBuffer - 1] = 0;
        log.writeMessage(Orvik::eLevelWarning, u"Curl call returned error %d: \"%S\"", code, errorBuffer);
    }
    // Servers that count connections per client get time to see this one gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    curl_easy_cleanup(h);
    return info;
}
