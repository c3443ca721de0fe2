#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeConfigServer.h"
#include "app/sync/ConfigServerClient.h"

namespace vuna::test {
namespace {

using Bytes = std::vector<unsigned char>;

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The code a call raised; nullopt when it returned.
template <class F>
std::optional<int32_t> RaisedCode(F&& call) {
    try {
        call();
    } catch (int32_t code) {
        return code;
    }
    return std::nullopt;
}

TEST(ConfigServerTexts, JsonBodyKeepsOrderAndEscapesOnlyWhatJsonNeeds) {
    struct Case {
        ConfigServerParameters parameters;
        std::u16string expected;
    } cases[] = {
        {{}, u""},
        {{{u"A", u"1"}, {u"B", u"2"}}, u"{ \"A\":\"1\", \"B\":\"2\"}"},
        {{{u"B", u"2"}, {u"A", u"1"}}, u"{ \"B\":\"2\", \"A\":\"1\"}"},
        {{{u"V", u"a b&c"}}, u"{ \"V\":\"a b&c\"}"},
        {{{u"V", u"say \"hi\"\\"}}, u"{ \"V\":\"say \\\"hi\\\"\\\\\"}"},
        {{{u"V", u"l1\nl2\t\x01"}}, u"{ \"V\":\"l1\\nl2\\t\\u0001\"}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatJsonObject(c.parameters), c.expected) << Orvik::toUtf8(c.expected);
}

TEST(ConfigServerTexts, HexadecimalBothWays) {
    struct Case {
        std::u16string text;
        bool skip;
        Bytes expected;
    } cases[] = {
        {u"0aFf", true, {0x0A, 0xFF}},
        {u"0aF", true, {0x0A}},
        {u"0a F", true, {0x0A, 0xF0}},
        {u"0a F", false, {0x0A, 0x0F}},
        {u"zz12", true, {0x12, 0x00}},
        {u"zz12", false, {0x00, 0x12}},
        {u"", true, {}},
        {u"00AB", true, {0x00, 0xAB}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexToBytes(c.text, c.skip), c.expected) << Orvik::toUtf8(c.text) << " skip " << c.skip;
    EXPECT_EQ(bytesToHex({0x00, 0xAB, 0x1F}), u"00AB1F");
    EXPECT_EQ(bytesToHex({}), u"");
}

TEST(ConfigServerTexts, RepliesReadAsFlatMembers) {
    struct Case {
        std::string body;
        ConfigServerReply expected;
    } cases[] = {
        {R"(garbage {"Error":"0","FileId":"f1"})", {{u"Error", u"0"}, {u"FileId", u"f1"}}},
        {"no object here", {}},
        {"", {}},
        {R"({"a":{"b":"x","c":{"d":7}}})", {{u"a.b", u"x"}, {u"a.c.d", u"7"}}},
        {R"({"a":[{"b":"1"},{"b":"2"}],"n":null})", {{u"a.b", u"2"}, {u"n", u"null"}}},
        {R"({"a":[1,"two",{"b":true}]})", {{u"a.b", u"true"}}},
        {R"({"s":"say \"hi\""})", {{u"s", u"say \\\"hi\\\""}}},
        {R"({"Error":-11,"x":"y")", {{u"Error", u"-11"}, {u"x", u"y"}}},
        {R"({"k":"v","k":"w"})", {{u"k", u"w"}}},
        {"{\"\xC3\xA4\":\"\xE2\x82\xAC\"}", {{u"\u00E4", u"\u20AC"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseJsonReply(c.body), c.expected) << c.body;
}

TEST(ConfigServerTexts, ManyMembersStopAtTheTokenLimitWithoutReadingPastIt) {
    std::string body = "{";
    for (int i = 0; i < 800; ++i) body += "\"k" + std::to_string(i) + "\":\"v\",";
    body += "\"last\":\"x\"}";
    const ConfigServerReply reply = parseJsonReply(body);
    EXPECT_EQ(reply.count(u"k0"), 1u);
    EXPECT_EQ(reply.count(u"last"), 0u);
    EXPECT_LT(reply.size(), 512u);
}

TEST(ConfigServerTexts, ErrorMemberAsDecimalNumber) {
    struct Case {
        std::string body;
        int32_t expected;
    } cases[] = {
        {R"({"Error":-11})", -11}, {R"({"Error":"-11x"})", -11}, {R"({"Error":"x"})", 0},
        {R"({"Other":"1"})", 0},   {R"({"Error":"  +7"})", 7},   {R"({"Error":""})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(replyError(parseJsonReply(c.body)), c.expected) << c.body;
}

class ConfigServerWire : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Running()); }
    FakeConfigServer server;
};

TEST_F(ConfigServerWire, EachCallSendsItsMethodParametersAndContentType) {
    auto client = server.Client();
    server.SetUploadId("u 1");
    const RegisterReply registered = client->registerConfigClient(u"acc&1", u"sys 1");
    EXPECT_EQ(registered.error, 0);
    EXPECT_EQ(registered.uploadId, u"u 1");
    EXPECT_EQ(registered.clientId, u"c1");
    const UploadReply uploaded = client->uploadConfigFile(u"acc&1", u"u 1", u"user.bin", {0x00, 0xAB});
    EXPECT_EQ(uploaded.error, 0);
    EXPECT_EQ(uploaded.fileId, u"id1");
    const DownloadReply downloaded = client->downloadConfigFile(u"acc&1", u"user.bin", u"");
    EXPECT_EQ(downloaded.content, (Bytes{0x00, 0xAB}));
    EXPECT_EQ(downloaded.fileId, u"id1");
    EXPECT_EQ(client->unregisterConfigClient(u"acc&1"), 0);

    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/user/config");
    EXPECT_EQ(requests[0].body, "License=acc%261&SysId=sys%201");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].body,
              R"({ "License":"acc&1", "UploadId":"u 1", "FileName":"user.bin", "Content":"00AB"})");
    EXPECT_EQ(requests[1].contentType, "application/text");
    EXPECT_EQ(requests[2].method, "GET");
    // Names in byte order whatever the order they were built in; the empty identity stays.
    EXPECT_EQ(requests[2].target, "/user/config?FileId=&FileName=user.bin&LicenseId=acc%261");
    EXPECT_EQ(requests[3].method, "DELETE");
    EXPECT_EQ(requests[3].target, "/user/config?License=acc%261");
}

TEST_F(ConfigServerWire, PathsGetTheirLeadingSlashAndQueriesJoinAnExistingOne) {
    auto client = server.Client();
    server.SetResponder([](const httplib::Request&) { return CannedReply{200, R"({"Error":"3"})"}; });
    EXPECT_EQ(client->sendRequest(ConfigServerClient::kGet, u"user/config", {{u"b", u"2"}, {u"a", u"1"}}),
              (ConfigServerReply{{u"Error", u"3"}}));
    client->sendRequest(ConfigServerClient::kDelete, u"/user/config?x=1", {{u"y", u"2"}});
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/user/config?a=1&b=2");
    EXPECT_EQ(requests[1].target, "/user/config?x=1&y=2");
}

TEST_F(ConfigServerWire, StatusOfThreeHundredOrMoreRaisesForEveryKind) {
    auto client = server.Client();
    for (const int status : {302, 404, 500}) {
        server.SetResponder([status](const httplib::Request&) { return CannedReply{status, "{}"}; });
        for (const int32_t kind : {ConfigServerClient::kGet, ConfigServerClient::kPut,
                                   ConfigServerClient::kPost, ConfigServerClient::kDelete}) {
            EXPECT_EQ(RaisedCode([&] {
                          client->sendRequest(kind, u"/user/config", {{u"a", u"1"}});
                      }),
                      status)
                << "kind " << kind;
        }
    }
    server.SetResponder([](const httplib::Request&) { return CannedReply{299, R"({"Error":"5"})"}; });
    EXPECT_EQ(client->unregisterConfigClient(u"a"), 5);
}

TEST_F(ConfigServerWire, UntrustedCertificateIsRefusedLikeNoConnection) {
    // Without the test's certificate the server is not trusted.
    ConfigServerClient client(u"127.0.0.1", server.Port());
    EXPECT_TRUE(RaisedCode([&] { client.downloadConfigFile(u"a", u"user.bin", u""); }).has_value());
    EXPECT_TRUE(RaisedCode([&] { client.registerConfigClient(u"a", u"s"); }).has_value());
    EXPECT_TRUE(server.Requests().empty());
}

// A redirect is not followed: its status raises after the one request. Replies come unencoded.
TEST_F(ConfigServerWire, ARedirectRaisesAfterOneRequest) {
    auto client = server.Client();
    server.SetReplyLocation("/user/config?moved=1");
    server.SetResponder([](const httplib::Request&) { return CannedReply{302, "{}"}; });
    EXPECT_EQ(RaisedCode([&] { client->downloadConfigFile(u"a", u"user.bin", u""); }), 302);
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].acceptEncoding.empty() || requests[0].acceptEncoding == "identity")
        << requests[0].acceptEncoding;
}

// A reply over 64 MiB is refused while it arrives, for every kind.
TEST_F(ConfigServerWire, AnOversizedReplyIsRefused) {
    auto client = server.Client();
    const std::string huge = R"({"Content":")" + std::string(65u << 20, 'A') + "\"}";
    server.SetResponder([&huge](const httplib::Request&) { return CannedReply{200, huge}; });
    for (const int32_t kind : {ConfigServerClient::kGet, ConfigServerClient::kPost}) {
        EXPECT_TRUE(RaisedCode([&] {
                        client->sendRequest(kind, u"/user/config", {{u"a", u"1"}});
                    }).has_value())
            << "kind " << kind;
    }
    // Just under the limit is read.
    const std::string fits = R"({"Error":"4","Pad":")" + std::string((64u << 20) - 64, 'B') + "\"}";
    server.SetResponder([&fits](const httplib::Request&) { return CannedReply{200, fits}; });
    EXPECT_EQ(client->unregisterConfigClient(u"a"), 4);
}

TEST(ConfigServerTransport, CertificateForAnotherNameIsRefused) {
    FakeConfigServer elsewhere("DNS:elsewhere.invalid");
    ASSERT_TRUE(elsewhere.Running());
    const auto client = elsewhere.Client();
    EXPECT_TRUE(RaisedCode([&] { client->downloadConfigFile(u"a", u"user.bin", u""); }).has_value());
    EXPECT_TRUE(elsewhere.Requests().empty());
}

// Without a connection every kind raises: an empty reply would report a failed registration as
// error 0 and a failed removal as success.
TEST(ConfigServerTransport, NoConnectionRaisesForEveryKind) {
    ConfigServerClient client(u"127.0.0.1", ClosedPort());
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GET", [&] { client.downloadConfigFile(u"a", u"user.bin", u""); }},
        {"PUT", [&] { client.uploadConfigFile(u"a", u"u", u"user.bin", {1}); }},
        {"POST", [&] { client.registerConfigClient(u"a", u"s"); }},
        {"DELETE", [&] { client.unregisterConfigClient(u"a"); }},
    };
    for (const auto& [name, call] : calls) EXPECT_TRUE(RaisedCode(call).has_value()) << name;
}

}  // namespace
}  // namespace vuna::test
