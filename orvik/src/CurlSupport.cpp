#include "CurlSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/Format.h"
#include "orvik/PasswordScrambling.h"
#include "orvik/RemoteAccessSettings.h"
#include "orvik/TextConvert.h"

namespace {

std::mutex g_settingsLock;  // guards g_settings and g_settingsMade
RemoteAccessSettings g_settings;
bool g_settingsMade = false;

}  // namespace

RemoteAccessSettings RemoteAccessSettings::get() {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    if (!g_settingsMade) {
        g_settings.knownHostsFile = defaultKnownHostsFile();
        g_settingsMade = true;
    }
    return g_settings;
}

void RemoteAccessSettings::set(const RemoteAccessSettings& settings) {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    g_settings = settings;
    if (g_settings.knownHostsFile.empty()) g_settings.knownHostsFile = defaultKnownHostsFile();
    g_settingsMade = true;
}

std::u16string RemoteAccessSettings::defaultKnownHostsFile() {
    const std::u16string data = FileSystem::getSystemFolderPath(FileSystem::CSIDL_LOCAL_APPDATA);
    if (data.empty()) return {};
    return data + u"/vuna/known_hosts";
}

namespace OrvikCurl {
namespace {

constexpr const char* kProtocols = "http,https,ftp,ftps,sftp,scp";
constexpr const char* kProtocolsWithFile = "http,https,ftp,ftps,sftp,scp,file";

int hostKeyCallback(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void* data) {
    auto* check = static_cast<HostKeyCheck*>(data);
    if (match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
    const std::u16string file = Orvik::fromUtf8(check->knownHostsFile);
    check->error = match == CURLKHMATCH_MISMATCH
                       ? Orvik::format(u"the SSH host key differs from the one in %s", file)
                       : Orvik::format(u"unknown SSH host key (not in %s)", file);
    auto& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 0) log.writeMessage(Orvik::eLevelError, u"Host key refused: %s", check->error);
    return CURLKHSTAT_REJECT;
}

struct CodeRow {
    int code;
    const char16_t* text;
    bool transportOnly;
};
constexpr CodeRow kCodeTexts[] = {
    {1, u"Unsupported protocol", false},
    {2, u"Init failed", false},
    {3, u"URL has an invalid format", false},
    {5, u"Couldn't resolve proxy", false},
    {6, u"Couldn't resolve host", false},
    {7, u"Connect failed", false},
    {8, u"Weired server reply", false},
    {9, u"Server access denied", false},
    {10, u"FTP access failed", false},
    {11, u"Weired pass reply", false},
    {12, u"Timeout while accepting server", false},
    {19, u"File not found (check URL file name)", false},
    {23, u"Write error", false},
    {28, u"Timeout during connect (check URL)", false},
    {64, u"Requested FTP SSL level failed", true},
    {67, u"Login was denied (check credentials)", false},
    {79, u"SSH error", true},
};

}  // namespace

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

void applySafetyOptions(CURL* handle, HostKeyCheck& check) {
    const RemoteAccessSettings s = RemoteAccessSettings::get();
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, s.allowFileUrls ? kProtocolsWithFile : kProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // An error page is no content of the remote file.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) {
        const std::string ca = Orvik::toUtf8(s.caFile);
        curl_easy_setopt(handle, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(handle, CURLOPT_PROXY_CAINFO, ca.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(s.lowSpeedLimit));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(s.lowSpeedTime));
    if (!s.sshPrivateKeyFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSH_PRIVATE_KEYFILE, Orvik::toUtf8(s.sshPrivateKeyFile).c_str());
    }
    if (!s.sshPublicKeyFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSH_PUBLIC_KEYFILE, Orvik::toUtf8(s.sshPublicKeyFile).c_str());
    }
    check.knownHostsFile = Orvik::toUtf8(s.knownHostsFile);
    check.error.clear();
    curl_easy_setopt(handle, CURLOPT_SSH_KNOWNHOSTS, check.knownHostsFile.c_str());
    curl_easy_setopt(handle, CURLOPT_SSH_KEYFUNCTION, hostKeyCallback);
    curl_easy_setopt(handle, CURLOPT_SSH_KEYDATA, &check);
}

ProxySettings ProxySettings::from(const ProxyInfo& info) {
    ProxySettings p;
    p.kind = info.kind;
    p.host = info.host ? info.host : u"";
    p.user = info.user ? info.user : u"";
    p.password = info.password ? info.password : u"";
    p.port = info.port;
    return p;
}

void applyProxy(CURL* handle, const ProxySettings& proxy) {
    if (proxy.kind == 0) return;
    struct Row {
        long type;
        const char* prefix;
    };
    static constexpr Row kRows[] = {{CURLPROXY_HTTP, "http://"},
                                    {CURLPROXY_SOCKS4, "socks4://"},
                                    {CURLPROXY_SOCKS4A, "socks4a://"},
                                    {CURLPROXY_SOCKS5, "socks5://"}};
    const char* prefix = "";
    if (proxy.kind >= 1 && proxy.kind <= 4) {
        const Row& row = kRows[proxy.kind - 1];
        curl_easy_setopt(handle, CURLOPT_PROXYTYPE, row.type);
        prefix = row.prefix;
    }
    const std::string address = Orvik::format("%s%s:%d", prefix, Orvik::toUtf8(proxy.host), proxy.port);
    curl_easy_setopt(handle, CURLOPT_PROXY, address.c_str());
    if (proxy.user.empty()) return;
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_ANY));
    std::string user = Orvik::toUtf8(proxy.user);
    std::u16string plain = Orvik::unscramblePassword(proxy.password);
    std::string password = Orvik::toUtf8(plain);
    curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, user.c_str());
    curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, password.c_str());
    Orvik::wipeSecret(plain);
    Orvik::wipeSecret(password);
}

void applyLogin(CURL* handle, const std::u16string& scrambledUser, const std::u16string& scrambledPassword,
                const char* fallbackUser) {
    std::u16string plainUser = Orvik::unscramblePassword(scrambledUser);
    std::u16string plainPassword = Orvik::unscramblePassword(scrambledPassword);
    if (plainUser.empty()) {
        // Credentials of an earlier source must not reach the next one.
        curl_easy_setopt(handle, CURLOPT_USERNAME, fallbackUser);
        curl_easy_setopt(handle, CURLOPT_PASSWORD, nullptr);
        Orvik::wipeSecret(plainPassword);
        return;
    }
    std::string user = Orvik::toUtf8(plainUser);
    std::string password = Orvik::toUtf8(plainPassword);
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, plainPassword.empty() ? nullptr : password.c_str());
    Orvik::wipeSecret(plainUser);
    Orvik::wipeSecret(plainPassword);
    Orvik::wipeSecret(user);
    Orvik::wipeSecret(password);
}

CURLcode perform(CURLM* multi, CURL* easy, const std::atomic<bool>* cancel,
                 const std::atomic<bool>* otherCancel) {
    CURLM* own = nullptr;
    if (multi == nullptr) {
        own = curl_multi_init();
        if (own == nullptr) return CURLE_OUT_OF_MEMORY;
        multi = own;
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        if (own != nullptr) curl_multi_cleanup(own);
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    bool finished = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                result = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) break;
        if ((cancel != nullptr && cancel->load(std::memory_order_relaxed)) ||
            (otherCancel != nullptr && otherCancel->load(std::memory_order_relaxed))) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    if (own != nullptr) curl_multi_cleanup(own);
    return result;
}

int resultOf(CURL* handle, CURLcode code) {
    if (code != CURLE_HTTP_RETURNED_ERROR) return code;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status == 401 || status == 403 || status == 407) return CURLE_LOGIN_DENIED;
    if (status == 404 || status == 410) return CURLE_FTP_COULDNT_RETR_FILE;
    return code;
}

std::u16string codeText(int code, bool withTransportCodes) {
    if (code == 0) return {};
    for (const CodeRow& row : kCodeTexts) {
        if (row.code == code && (withTransportCodes || !row.transportOnly)) return row.text;
    }
    return Orvik::format(u"Unexpected error occurred (%d)", code);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

std::string normaliseUrl(std::u16string_view url) {
    std::string out = Orvik::toUtf8(url);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string redactUrl(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    const std::size_t authority = scheme + 3;
    std::size_t end = url.find_first_of("/?#", authority);
    if (end == std::string_view::npos) end = url.size();
    if (end == authority) return std::string(url);
    const std::size_t at = url.rfind('@', end - 1);
    if (at == std::string_view::npos || at < authority) return std::string(url);
    std::string out(url.substr(0, authority));
    out += url.substr(at + 1);
    return out;
}

bool LocalTarget::open(const std::string& path, std::int64_t offset) {
    finish(false);
    m_path = path;
    m_offset = offset > 0 ? offset : 0;
    m_pos = m_offset;
    m_started = false;
    if (m_offset == 0) {
        if (!openTemp()) return false;
        m_open = true;
        return true;
    }
    m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || st.st_size < m_offset) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_open = true;
    return true;
}

bool LocalTarget::openTemp() {
    std::string name = m_path + ".partXXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::stat(m_path.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);
    m_tempFd = fd;
    m_tempPath = name;
    return true;
}

bool LocalTarget::commitTemp() {
    struct stat old {};
    struct stat fresh {};
    if (::fstat(m_tempFd, &fresh) != 0) return false;
    const bool grows = ::stat(m_path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && old.st_size > 0 &&
                       fresh.st_size >= old.st_size &&
                       FileTools::compareFiles(Orvik::fromUtf8(m_path), Orvik::fromUtf8(m_tempPath),
                                               static_cast<std::uint64_t>(old.st_size));
    if (!grows) {
        if (::close(m_tempFd) != 0) {
            m_tempFd = -1;
            return false;
        }
        m_tempFd = -1;
        return ::rename(m_tempPath.c_str(), m_path.c_str()) == 0;
    }
    const int fd = m_fd >= 0 ? m_fd : ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (fd != m_fd) m_fd = fd;
    char buffer[64 * 1024];
    off_t at = old.st_size;
    bool ok = true;
    while (ok && at < fresh.st_size) {
        const ssize_t n = ::pread(m_tempFd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::pwrite(fd, buffer + done, static_cast<std::size_t>(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        at += n;
    }
    // Whatever went wrong, the target keeps exactly its old content.
    if (::ftruncate(fd, ok ? fresh.st_size : old.st_size) != 0) ok = false;
    return ok;
}

bool LocalTarget::begin(CURL* handle) {
    m_started = true;
    if (m_tempFd >= 0) return true;
    const char* scheme = nullptr;
    curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme);
    if (scheme == nullptr || !startsWithNoCase(scheme, "http")) return true;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != 206) {
        // The server ignored the range and sends the whole file: it replaces the copy.
        if (!openTemp()) return false;
        m_pos = 0;
        return true;
    }
    curl_header* range = nullptr;
    if (curl_easy_header(handle, "Content-Range", 0, CURLH_HEADER, -1, &range) == CURLHE_OK) {
        long long first = -1;
        if (std::sscanf(range->value, "bytes %lld-", &first) != 1 || first != m_offset) return false;
    }
    return true;
}

std::size_t LocalTarget::write(CURL* handle, const char* data, std::size_t size) {
    if (!m_open) return 0;
    if (!m_started && !begin(handle)) return 0;
    const int fd = m_tempFd >= 0 ? m_tempFd : m_fd;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(m_pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
        m_pos += n;
    }
    return done;
}

bool LocalTarget::finish(bool success) {
    if (!m_open) return false;
    m_open = false;
    bool ok = success;
    if (m_tempFd >= 0) {
        if (ok) ok = commitTemp();
        if (m_tempFd >= 0 && ::close(m_tempFd) != 0) ok = false;
        m_tempFd = -1;
        ::unlink(m_tempPath.c_str());  // gone already when it replaced the target
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (!ok) m_pos = m_offset;
        return ok;
    }
    // A ranged read keeps exactly what it received on success and nothing of it otherwise.
    if (!ok) m_pos = m_offset;
    if (::ftruncate(m_fd, static_cast<off_t>(m_pos)) != 0) ok = false;
    if (::close(m_fd) != 0) ok = false;
    m_fd = -1;
    return ok;
}

}  // namespace OrvikCurl
