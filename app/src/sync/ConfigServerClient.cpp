#include "app/sync/ConfigServerClient.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <cstdio>

#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadId.h"

#define JSMN_STATIC
#include <jsmn.h>

#ifndef VUNA_CONFIG_SERVER_HOST
#define VUNA_CONFIG_SERVER_HOST "config.vuna-viewer.net"
#endif

namespace vuna {
namespace {

constexpr int kMaxTokens = 1024;
constexpr char kConfigPath[] = "/user/config";

bool TraceOn(bool trace) { return trace && Orvik::DebugMessenger::getInstance().getLevel() > 2; }

void Trace(const char16_t* format) {
    char id[16];
    std::snprintf(id, sizeof id, "%08x", unsigned(Orvik::currentThreadId()));
    Orvik::DebugMessenger::getInstance().writeMessage(format, Orvik::fromUtf8(id));
}

void AppendJsonString(std::u16string& out, std::u16string_view text) {
    out += u'"';
    for (const char16_t c : text) {
        switch (c) {
            case u'"':
                out += u"\\\"";
                break;
            case u'\\':
                out += u"\\\\";
                break;
            case u'\b':
                out += u"\\b";
                break;
            case u'\f':
                out += u"\\f";
                break;
            case u'\n':
                out += u"\\n";
                break;
            case u'\r':
                out += u"\\r";
                break;
            case u'\t':
                out += u"\\t";
                break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
                    out += Orvik::fromUtf8(escape);
                } else {
                    out += c;
                }
        }
    }
    out += u'"';
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Walks the reply's tokens; never reads past the ones the tokenizer produced.
class ReplyWalker {
public:
    ReplyWalker(std::string_view text, const jsmntok_t* tokens, int count, ConfigServerReply& reply)
        : m_text(text), m_tokens(tokens), m_count(count), m_reply(reply) {}

    // The index after the token and everything inside it.
    int Skip(int index, int depth = 0) const {
        if (index >= m_count) return m_count;
        int next = index + 1;
        if (depth > kMaxTokens) return m_count;
        for (int i = 0; i < m_tokens[index].size && next < m_count; ++i) next = Skip(next, depth + 1);
        return next;
    }

    // Returns the index after the object.
    int WalkObject(int index, const std::string& prefix) {
        const int members = m_tokens[index].size;
        int next = index + 1;
        for (int i = 0; i < members && next + 1 < m_count; ++i) {
            const int key = next;
            const int value = key + 1;
            const std::string path = prefix.empty() ? Text(key) : prefix + "." + Text(key);
            next = Value(value, path);
        }
        return next < m_count ? next : m_count;
    }

private:
    std::string Text(int index) const {
        const jsmntok_t& token = m_tokens[index];
        if (token.start < 0 || token.end < token.start || size_t(token.end) > m_text.size()) return {};
        return std::string(m_text.substr(size_t(token.start), size_t(token.end - token.start)));
    }

    int Value(int index, const std::string& path) {
        const jsmntok_t& token = m_tokens[index];
        switch (token.type) {
            case JSMN_STRING:
            case JSMN_PRIMITIVE:
                m_reply[Orvik::fromUtf8(path)] = Orvik::fromUtf8(Text(index));
                return Skip(index);
            case JSMN_OBJECT:
                if (++m_depth > kMaxTokens) return m_count;
                {
                    const int next = WalkObject(index, path);
                    --m_depth;
                    return next;
                }
            case JSMN_ARRAY: {
                int next = index + 1;
                for (int i = 0; i < token.size && next < m_count; ++i) {
                    if (m_tokens[next].type == JSMN_OBJECT) {
                        ++m_depth;
                        next = WalkObject(next, path);
                        --m_depth;
                    } else {
                        next = Skip(next);
                    }
                }
                return next;
            }
            default:
                return Skip(index);
        }
    }

    std::string_view m_text;
    const jsmntok_t* m_tokens;
    int m_count;
    ConfigServerReply& m_reply;
    int m_depth = 0;
};

}  // namespace

std::u16string formatJsonObject(const ConfigServerParameters& parameters) {
    if (parameters.empty()) return {};
    std::u16string out = u"{ ";
    bool first = true;
    for (const auto& [name, value] : parameters) {
        if (!first) out += u", ";
        first = false;
        AppendJsonString(out, name);
        out += u':';
        AppendJsonString(out, value);
    }
    out += u'}';
    return out;
}

std::multimap<std::string, std::string> toQueryParams(const ConfigServerParameters& parameters) {
    std::multimap<std::string, std::string> params;
    for (const auto& [name, value] : parameters) params.emplace(Orvik::toUtf8(name), Orvik::toUtf8(value));
    return params;
}

std::vector<unsigned char> hexToBytes(std::u16string_view text, bool skip) {
    std::vector<unsigned char> bytes(text.size() / 2, 0);
    size_t digits = 0;
    for (const char16_t c : text) {
        int digit = HexDigit(c);
        if (digit < 0) {
            if (skip) continue;
            digit = 0;
        }
        const size_t byte = digits / 2;
        if (byte >= bytes.size()) break;
        if (digits % 2 == 0) {
            bytes[byte] = static_cast<unsigned char>(digit << 4);
        } else {
            bytes[byte] = static_cast<unsigned char>(bytes[byte] | digit);
        }
        ++digits;
    }
    return bytes;
}

std::u16string bytesToHex(const std::vector<unsigned char>& bytes) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

ConfigServerReply parseJsonReply(std::string_view body) {
    ConfigServerReply reply;
    const size_t open = body.find('{');
    if (open == std::string_view::npos) return reply;
    const std::string_view text = body.substr(open);
    std::vector<jsmntok_t> tokens(kMaxTokens);
    jsmn_parser parser;
    jsmn_init(&parser);
    // The result code does not matter: what was produced is read.
    jsmn_parse(&parser, text.data(), text.size(), tokens.data(), kMaxTokens);
    const int count = int(parser.toknext);
    if (count <= 0 || tokens[0].type != JSMN_OBJECT) return reply;
    ReplyWalker(text, tokens.data(), count, reply).WalkObject(0, {});
    return reply;
}

int32_t replyError(const ConfigServerReply& reply) {
    const auto found = reply.find(u"Error");
    if (found == reply.end()) return 0;
    const std::u16string& text = found->second;
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                               text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

ConfigServerClient::ConfigServerClient(std::u16string host, int port, std::string caFile)
    : m_host(std::move(host)), m_client(std::make_unique<httplib::SSLClient>(Orvik::toUtf8(m_host), port)) {
    // Whatever the library's default: the server proves who it is, over TLS 1.2 or later, answers
    // where it was asked (no redirects) and in plain bytes.
    m_client->enable_server_certificate_verification(true);
    if (!caFile.empty()) m_client->set_ca_cert_path(caFile.c_str());
    if (SSL_CTX* context = m_client->ssl_context()) SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    m_client->set_follow_location(false);
    m_client->set_decompress(false);
}

ConfigServerClient::~ConfigServerClient() = default;

ConfigServerClient& ConfigServerClient::Instance() {
    static ConfigServerClient client(Orvik::fromUtf8(VUNA_CONFIG_SERVER_HOST));
    return client;
}

void ConfigServerClient::lock() {
    const bool trace = TraceOn(m_trace);
    if (trace) Trace(u"Lock from thread %s");
    m_lock.lock();
    if (trace) Trace(u"Lock from thread %s finished");
}

void ConfigServerClient::unlock() {
    const bool trace = TraceOn(m_trace);
    if (trace) Trace(u"Leave from thread %s");
    m_lock.unlock();
    if (trace) Trace(u"Leave from thread %s finished");
}

ConfigServerReply ConfigServerClient::sendRequest(int32_t kind, std::u16string_view path,
                                                  const ConfigServerParameters& parameters) {
    lock();
    struct Unlock {
        ConfigServerClient* client;
        ~Unlock() { client->unlock(); }
    } unlockOnExit{this};

    std::string target = Orvik::toUtf8(path);
    if (target.empty() || target[0] != '/') {
        // Built piece by piece: GCC 12 warns falsely about an insert at the front.
        std::string slashed(1, '/');
        slashed += target;
        target = std::move(slashed);
    }
    if (kind < kGet || kind > kDelete) return {};
    const httplib::Params params = toQueryParams(parameters);
    httplib::Request request;
    switch (kind) {
        case kGet:
            request.method = "GET";
            request.path = httplib::append_query_params(target, params);
            break;
        case kPut:
            request.method = "PUT";
            request.path = target;
            request.body = Orvik::toUtf8(formatJsonObject(parameters));
            request.set_header("Content-Type", "application/text");
            break;
        case kPost:
            request.method = "POST";
            request.path = target;
            request.body = httplib::detail::params_to_query_str(params);
            request.set_header("Content-Type", "application/x-www-form-urlencoded");
            break;
        default:
            request.method = "DELETE";
            request.path = httplib::append_query_params(target, params);
            break;
    }
    request.set_header("Accept-Encoding", "identity");
    // The body is taken as it arrives, so that an oversized reply ends the transfer instead of
    // filling the memory.
    std::string body;
    bool tooLarge = false;
    request.content_receiver = [&body, &tooLarge](const char* data, size_t length, uint64_t, uint64_t) {
        if (body.size() + length > kMaxReplyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    // Every kind raises the transport's error: an empty reply would read as success.
    if (!m_client->send(request, response, error))
        throw int32_t(error == httplib::Error::Success ? httplib::Error::Unknown : error);
    if (tooLarge) throw int32_t(httplib::Error::Canceled);
    if (response.status >= 300) throw int32_t(response.status);
    return parseJsonReply(body);
}

RegisterReply ConfigServerClient::registerConfigClient(const std::u16string& accountId,
                                                       const std::u16string& machineId) {
    const ConfigServerReply reply =
        sendRequest(kPost, u"/user/config", {{u"License", accountId}, {u"SysId", machineId}});
    RegisterReply out;
    out.error = replyError(reply);
    if (auto it = reply.find(u"UploadId"); it != reply.end()) out.uploadId = it->second;
    if (auto it = reply.find(u"ClientId"); it != reply.end()) out.clientId = it->second;
    return out;
}

int32_t ConfigServerClient::unregisterConfigClient(const std::u16string& accountId) {
    return replyError(sendRequest(kDelete, u"/user/config", {{u"License", accountId}}));
}

UploadReply ConfigServerClient::uploadConfigFile(const std::u16string& accountId,
                                                 const std::u16string& uploadId,
                                                 const std::u16string& fileName,
                                                 const std::vector<unsigned char>& bytes) {
    const ConfigServerReply reply = sendRequest(kPut, u"/user/config",
                                                {{u"License", accountId},
                                                 {u"UploadId", uploadId},
                                                 {u"FileName", fileName},
                                                 {u"Content", bytesToHex(bytes)}});
    UploadReply out;
    out.error = replyError(reply);
    if (auto it = reply.find(u"FileId"); it != reply.end()) out.fileId = it->second;
    return out;
}

DownloadReply ConfigServerClient::downloadConfigFile(const std::u16string& accountId,
                                                     const std::u16string& fileName,
                                                     const std::u16string& fileId) {
    const ConfigServerReply reply = sendRequest(
        kGet, u"/user/config", {{u"LicenseId", accountId}, {u"FileName", fileName}, {u"FileId", fileId}});
    DownloadReply out;
    out.error = replyError(reply);
    if (auto it = reply.find(u"Content"); it != reply.end()) out.content = hexToBytes(it->second, true);
    if (auto it = reply.find(u"FileId"); it != reply.end()) out.fileId = it->second;
    return out;
}

}  // namespace vuna
