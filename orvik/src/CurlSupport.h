#pragma once

// What the remote loader and the download share: libcurl set-up, the options that keep every
// transfer safe, credentials, proxy, error texts and the local file a transfer writes into.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvik/ProxyInfo.h"

namespace OrvikCurl {

// curl_global_init, once per process.
void globalInit();

// The SSH host-key check of one handle; error is set when a key was refused.
struct HostKeyCheck {
    std::string knownHostsFile;
    std::u16string error;
};

// Protocols (also across redirects), redirects, TLS and SSH host checks, HTTP errors as failures,
// the low-speed limit, from the current RemoteAccessSettings. check must outlive the transfer.
void applySafetyOptions(CURL* handle, HostKeyCheck& check);

struct ProxySettings {
    std::int32_t kind = 0;
    std::u16string host;
    std::u16string user;      // in the clear
    std::u16string password;  // scrambled
    std::uint16_t port = 0;

    static ProxySettings from(const ProxyInfo& info);
};
// Proxy user and password go as separate options: neither needs escaping, and a colon in
// either cannot split them wrongly.
void applyProxy(CURL* handle, const ProxySettings& proxy);

// User name and password (scrambled forms) go to libcurl as separate options, so neither needs
// quoting; the plain texts are wiped at once. With an empty user name the handle's credentials
// are removed, or set to fallbackUser when one is given.
void applyLogin(CURL* handle, const std::u16string& scrambledUser, const std::u16string& scrambledPassword,
                const char* fallbackUser);

// Runs one transfer of easy through multi (made for the call when null), looking at the cancel
// flag at least every 100 ms, so that a cancel ends even a silent transfer at once; a cancelled
// transfer ends with CURLE_ABORTED_BY_CALLBACK.
CURLcode perform(CURLM* multi, CURL* easy, const std::atomic<bool>* cancel,
                 const std::atomic<bool>* otherCancel = nullptr);

// The result of a finished perform: an HTTP refusal of the login or of the file becomes the code
// whose text tells the user so.
int resultOf(CURL* handle, CURLcode code);

// The user's text for a libcurl code. The loader knows the TLS-level and SSH codes too.
std::u16string codeText(int code, bool withTransportCodes);

// "scheme://host/..." with any "user:password@" left out, for logs.
std::string redactUrl(std::string_view url);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// The UTF-8 URL with every backslash turned into a slash.
std::string normaliseUrl(std::u16string_view url);

// The local file a transfer writes into, and the check of what the server answered.
// A whole read (offset 0) goes into a new file beside the target and takes effect only once the
// transfer has succeeded, so a failed read leaves the old file as it was: when the new content
// begins with the old, only the new bytes are appended to the target (readers of it see it grow,
// and the file stays the same file); otherwise the new file replaces it. A ranged read appends
// at the offset asked for when the server answers with that range, and turns into a whole read
// when an HTTP server sends the file whole; a failed one cuts the file back to the offset.
class LocalTarget {
public:
    LocalTarget() = default;
    ~LocalTarget() { finish(false); }
    LocalTarget(const LocalTarget&) = delete;
    LocalTarget& operator=(const LocalTarget&) = delete;

    // offset > 0 needs an existing file of at least offset bytes (anything else would leave a
    // hole or a wrong middle); offset 0 needs a writable folder.
    bool open(const std::string& path, std::int64_t offset);
    // Bytes taken; fewer than size when the write failed or the answer does not fit, which
    // makes libcurl end the transfer with a write error.
    std::size_t write(CURL* handle, const char* data, std::size_t size);
    // Puts the result in place (success) or undoes the transfer's writes; false when the result
    // could not be put in place. Nothing happens after the first call.
    bool finish(bool success);

    // Size of the file as the transfer leaves it.
    std::int64_t size() const { return m_pos; }

private:
    bool begin(CURL* handle);
    bool openTemp();
    bool commitTemp();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;      // the target itself (ranged read)
    int m_tempFd = -1;  // the replacement (whole read)
    std::int64_t m_offset = 0;
    std::int64_t m_pos = 0;
    bool m_started = false;
    bool m_open = false;
};

}  // namespace OrvikCurl
