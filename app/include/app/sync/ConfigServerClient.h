#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class SSLClient;
}

namespace vuna {

// Named text parameters in the order they were built.
using ConfigServerParameters = std::vector<std::pair<std::u16string, std::u16string>>;
// A reply read as flat member paths ("a.b") and their texts; a missing member reads as empty.
using ConfigServerReply = std::map<std::u16string, std::u16string>;

struct RegisterReply {
    int32_t error = 0;
    std::u16string uploadId;
    std::u16string clientId;
};

struct UploadReply {
    int32_t error = 0;
    std::u16string fileId;
};

struct DownloadReply {
    int32_t error = 0;
    std::vector<unsigned char> content;
    std::u16string fileId;
};

// The client of the configuration server: every request is one HTTPS exchange on "/user/config"
// whose JSON reply becomes a ConfigServerReply. Requests run strictly one after the other, from
// any thread. Failures are raised as plain int32_t codes (the HTTP status, or the transport's
// error number) that the callers catch.
class ConfigServerClient {
public:
    enum Kind : int32_t { kGet = 0, kPut = 1, kPost = 2, kDelete = 3 };
    // A reply body longer than this is refused while it arrives.
    static constexpr size_t kMaxReplyBytes = size_t(64) << 20;

    // caFile: the trusted certificates (PEM); empty for the system's roots. The server's
    // certificate and host name are always verified.
    explicit ConfigServerClient(std::u16string host, int port = 443, std::string caFile = {});
    ~ConfigServerClient();
    ConfigServerClient(const ConfigServerClient&) = delete;
    ConfigServerClient& operator=(const ConfigServerClient&) = delete;

    // The process's one client, for the host the program was built with.
    static ConfigServerClient& Instance();

    // Raises the status of a reply of 300 or more (a redirect is not followed); without a reply,
    // or with one over kMaxReplyBytes, every kind raises the transport's error number.
    ConfigServerReply sendRequest(int32_t kind, std::u16string_view path,
                                  const ConfigServerParameters& parameters);

    RegisterReply registerConfigClient(const std::u16string& accountId, const std::u16string& machineId);
    int32_t unregisterConfigClient(const std::u16string& accountId);
    UploadReply uploadConfigFile(const std::u16string& accountId, const std::u16string& uploadId,
                                 const std::u16string& fileName, const std::vector<unsigned char>& bytes);
    DownloadReply downloadConfigFile(const std::u16string& accountId, const std::u16string& fileName,
                                     const std::u16string& fileId);

    // With the debug level above 2, taking and leaving the lock are logged.
    void setTrace(bool trace) { m_trace = trace; }
    const std::u16string& host() const { return m_host; }

private:
    void lock();
    void unlock();

    bool m_trace = false;
    std::mutex m_lock;  // held for the whole of one request; guards m_client
    std::u16string m_host;
    std::unique_ptr<httplib::SSLClient> m_client;
};

// The parameters as a JSON object text: { "A":"1", "B":"2"}; empty for no parameters.
std::u16string formatJsonObject(const ConfigServerParameters& parameters);
// The parameters in the HTTP client's map, UTF-8, ordered by name.
std::multimap<std::string, std::string> toQueryParams(const ConfigServerParameters& parameters);
// Pairs of hexadecimal digits as bytes; n / 2 bytes for n characters. With skip other characters
// are passed over, else they count as 0.
std::vector<unsigned char> hexToBytes(std::u16string_view text, bool skip);
// Upper-case hexadecimal, two digits a byte.
std::u16string bytesToHex(const std::vector<unsigned char>& bytes);
// The members of the first JSON object in body (text before it ignored); what cannot be read is
// left out.
ConfigServerReply parseJsonReply(std::string_view body);
// "Error" as a decimal integer: blanks, a sign, digits up to the first other character; 0 else.
int32_t replyError(const ConfigServerReply& reply);

}  // namespace vuna
