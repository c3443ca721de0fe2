/*
 * Runs CurlLoader against servers started inside the test process. HttpServer serves the files of
 * the fixture over HTTP or HTTPS, while RawServer hands each connection to a function that sends
 * hand-written replies, for answers that are wrong, incomplete or never come. A typical test sets
 * up copy.txt, changes the shared settings if needed, calls readContent and then checks the
 * result, the error and the bytes of the copy. The rule behind many of them is that a failed
 * transfer leaves the old copy untouched and no .part file beside it.
 */
#include "orvik/CurlLoader.h"

#include <curl/curl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "RemoteServers.h"
#include "TempTree.h"
#include "orvik/DebugMessenger.h"
#include "orvik/DownloadFile.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;
using namespace std::chrono_literals;

// The text is matched from the start of the range value, so "100-" finds an open range from byte
// 100 but not one from 1100.
bool hasRange(const std::vector<std::string>& log, const std::string& range) {
    for (const std::string& line : log) {
        if (line.find("range=bytes=" + range) != std::string::npos) return true;
    }
    return false;
}

// No file beside the copy may be left from a transfer.
std::size_t leftovers(const std::string& dir) {
    std::size_t n = 0;
    // Looks at one folder without its subfolders. The whole path is searched, so the folder's own
    // path must not contain ".part".
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().string().find(".part") != std::string::npos;
    return n;
}

class CurlLoaderTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        // Each test starts without a certificate file; startServer names one when TLS is asked
        // for.
        m_settings.change([](RemoteAccessSettings& s) { s.caFile.clear(); });
    }

    // Gives null if no certificate could be made, and the callers then skip the test instead of
    // failing it.
    std::unique_ptr<HttpServer> startServer(bool tls) {
        if (!tls) return std::make_unique<HttpServer>(m_files);
        if (!makeCertificate(m_root)) return nullptr;
        // The server's own certificate is also the trusted one, so verification succeeds without
        // any outside authority. Loaders that need it are made after this call.
        m_settings.change([this](RemoteAccessSettings& s) { s.caFile = wat("cert.pem"); });
        return std::make_unique<HttpServer>(m_files, at("cert.pem"), at("key.pem"));
    }
    // One timeout value fills both timeout parameters. Each loader gets the address of the same
    // m_cancel, so setting the flag concerns every loader of the test.
    std::unique_ptr<CurlLoader> loader(const std::string& url, const LoginInfo& login = {},
                                       int timeoutMs = 5000, const ProxyInfo& proxy = {}) {
        return std::make_unique<CurlLoader>(wat("copy.txt"), fromUtf8(url), proxy, login, timeoutMs,
                                            timeoutMs, &m_cancel);
    }

    // The servers are local to the tests and therefore end before the files they serve.
    ServedFiles m_files;
    ScopedRemoteSettings m_settings;
    // A test that sets this must clear it before it starts another transfer.
    std::atomic<bool> m_cancel{false};
};

// The parameter is true for HTTPS, so the same steps run over both protocols.
class CurlLoaderProtocolTest : public CurlLoaderTest, public ::testing::WithParamInterface<bool> {};

// A whole read, then growth appended through a range, then a shrunk source read whole again.
TEST_P(CurlLoaderProtocolTest, FollowsTheSourceAsItGrowsAndShrinks) {
    auto server = startServer(GetParam());
    if (!server) GTEST_SKIP() << "openssl could not make a test certificate";
    ASSERT_TRUE(server->running());
    m_files.put("/log.txt", sample(100));
    auto l = loader(server->url("/log.txt"));
    std::atomic<std::uint16_t> percent{0};
    // Filled by the loader while it reads; 100 is expected after a complete read.
    l->setPercentageTarget(&percent);

    std::int64_t size = 0, time = 0;
    ASSERT_TRUE(l->getSizeAndTime(size, time, nullptr)) << Orvik::toUtf8(l->getLastError());
    EXPECT_EQ(size, 100);
    EXPECT_EQ(time, kServedFileTime);
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(l->getLastError());
    EXPECT_EQ(read("copy.txt"), sample(100));
    EXPECT_EQ(l->getLocalBytes(), 100u);
    EXPECT_EQ(percent.load(), 100);
    EXPECT_EQ(l->getFileInfo().transferLoaded, 100);

    m_files.put("/log.txt", sample(150));
    ASSERT_TRUE(l->getSizeAndTime(size, time, nullptr));
    EXPECT_EQ(size, 150);
    // The offset is the length of the copy, so the request asks for "100-" and only the last 50
    // bytes travel.
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 100)) << Orvik::toUtf8(l->getLastError());
    EXPECT_TRUE(hasRange(m_files.requests(), "100-"));
    EXPECT_EQ(read("copy.txt"), sample(150));
    // Counts the whole local copy, not the 50 bytes this read added.
    EXPECT_EQ(l->getLocalBytes(), 150u);

    m_files.put("/log.txt", sample(60, 'A'));
    // The source is now shorter than the copy, so there is nothing to continue and the read starts
    // from offset 0.
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(read("copy.txt"), sample(60, 'A'));
    EXPECT_EQ(leftovers(m_root), 0u);
    EXPECT_FALSE(l->hasError());
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, CurlLoaderProtocolTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "https" : "http"; });

TEST_F(CurlLoaderTest, TlsPeerIsVerifiedAgainstTheTrustedCertificates) {
    auto server = startServer(true);
    if (!server) GTEST_SKIP() << "openssl could not make a test certificate";
    m_files.put("/log.txt", "secret content\n");
    write("copy.txt", "old\n");
    // Takes back the trust that startServer set up, while the server goes on using the same
    // certificate.
    m_settings.change([](RemoteAccessSettings& s) { s.caFile.clear(); });
    auto l = loader(server->url("/log.txt"));
    EXPECT_FALSE(l->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(l->getLastResult(), CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(read("copy.txt"), "old\n");
    // The handshake fails before any HTTP is sent, so neither the path nor a login could have
    // reached this server.
    EXPECT_TRUE(m_files.requests().empty());
}

// Tells a file that was extended from one that was replaced: a new file put in its place has
// another inode, since the old one still exists while the new one is written. A failed stat gives
// 0.
std::uint64_t inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A server that ignores the range sends the whole file. It is not appended behind the old bytes:
// when it begins with them only the rest is added, so the copy stays the same growing file;
// otherwise it replaces the copy. A whole read does the same.
TEST_F(CurlLoaderTest, AnswerWithTheWholeFileUpdatesTheCopy) {
    const std::string body = sample(150);
    RawServer server([&](int fd, const std::atomic<bool>& stop) {
        // Answers request after request on one connection, always with status 200 and the full
        // body, whatever range was asked for.
        while (!RawServer::readRequest(fd, stop).empty()) {
            RawServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 150\r\n\r\n" + body);
        }
    });
    struct Case {
        const char* name;
        std::string old;
        std::int64_t offset;
        bool sameFile;
    };
    // The copy stays the same file only if the body begins with all of it: of 150 bytes, 100 are
    // there and 50 are added. A copy of 200 bytes is replaced, not cut down to 150.
    const Case cases[] = {
        {"range ignored, copy is a prefix", sample(100), 100, true},
        {"range ignored, copy differs", sample(100, 'Q'), 100, false},
        {"whole read, copy is a prefix", sample(100), 0, true},
        {"whole read, copy differs", sample(100, 'Q'), 0, false},
        {"whole read, copy is longer", sample(200), 0, false},
    };
    auto l = loader(server.url("http", "/log.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("copy.txt", c.old);
        // Taken after the old content is written, so only what readContent does can change it.
        const std::uint64_t before = inode(at("copy.txt"));
        ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), c.offset)) << Orvik::toUtf8(l->getLastError());
        EXPECT_EQ(read("copy.txt"), body);
        EXPECT_EQ(l->getLocalBytes(), 150u);
        EXPECT_EQ(inode(at("copy.txt")) == before, c.sameFile);
    }
    EXPECT_EQ(leftovers(m_root), 0u);
}

TEST_F(CurlLoaderTest, AnswerWithAnotherRangeFailsAndKeepsTheCopy) {
    RawServer server([&](int fd, const std::atomic<bool>& stop) {
        if (RawServer::readRequest(fd, stop).empty()) return;
        // The loader asks for the bytes from 100 on and gets 50 to 99. Appending them would repeat
        // a part the copy already has, so the read must fail instead.
        RawServer::send(
            fd, "HTTP/1.1 206 Partial\r\nContent-Range: bytes 50-99/100\r\nContent-Length: 50\r\n\r\n" +
                    sample(50));
    });
    write("copy.txt", sample(100));
    auto l = loader(server.url("http", "/log.txt"));
    EXPECT_FALSE(l->readContent(wat("copy.txt").c_str(), 100));
    // Only the first 11 characters are compared, which leaves room for details after them.
    EXPECT_EQ(l->getLastError().substr(0, 11), u"Write error");
    EXPECT_EQ(read("copy.txt"), sample(100));
}

// Each failure has its text, and none of them touches the copy.
TEST_F(CurlLoaderTest, FailuresGiveTheirTextAndLeaveTheCopy) {
    HttpServer http(m_files);
    m_files.put("/private/log.txt", "private\n");
    m_files.requireLogin("reader", "right");
    RawServer silent([](int fd, const std::atomic<bool>& stop) { RawServer::stall(fd, stop); });
    // An FTP session opens with a greeting from the server; this one starts with an error code in
    // its place.
    RawServer nonsense([](int fd, const std::atomic<bool>& stop) {
        RawServer::send(fd, "500 not a file server\r\n");
        RawServer::stall(fd, stop);
    });
    // The reads have no overall limit; the silent server is left by the low-speed limit.
    m_settings.change([](RemoteAccessSettings& s) { s.lowSpeedTime = 1; });
    int closedPort;
    {
        // Started only to obtain a port number. When the block ends the server is gone, so a
        // connection to that port is refused.
        RawServer gone([](int, const std::atomic<bool>&) {});
        closedPort = gone.port();
    }
    struct Case {
        const char* name;
        std::string url;
        LoginInfo login;
        std::u16string text;
    };
    const Case cases[] = {
        {"missing file", http.url("/nothing.txt"), {}, u"File not found (check URL file name)"},
        {"refused login",
         http.url("/private/log.txt"),
         {scrambled(u"reader"), scrambled(u"wrong")},
         u"Login was denied (check credentials)"},
        {"refused connection",
         "http://127.0.0.1:" + std::to_string(closedPort) + "/log.txt",
         {},
         u"Connect failed"},
        {"silent server", silent.url("http", "/log.txt"), {}, u"Timeout during connect (check URL)"},
        {"weird reply", nonsense.url("ftp", "/log.txt"), {}, u"Weired server reply"},
        {"unsupported scheme", "dict://127.0.0.1:1/x", {}, u"Unsupported protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("copy.txt", "kept\n");
        // The short timeout of 700 ms keeps the size query on the silent server brief.
        auto l = loader(c.url, c.login, 700);
        // The 7 is a marker: a failed query must leave the caller's size as it was.
        std::int64_t size = 7, time = 0;
        EXPECT_FALSE(l->getSizeAndTime(size, time, nullptr));
        EXPECT_EQ(size, 7);
        const std::u16string text = l->getLastError();
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << Orvik::toUtf8(text);
        EXPECT_TRUE(l->hasError());
        // The same failure is then met by a read, which takes a different path from the size query
        // and must spare the copy as well.
        EXPECT_FALSE(l->readContent(wat("copy.txt").c_str(), 0));
        EXPECT_EQ(read("copy.txt"), "kept\n");
        EXPECT_EQ(l->getLocalBytes(), 0u);
    }
    EXPECT_EQ(leftovers(m_root), 0u);
}

// Credentials go to the server as given, even with a colon in the password; a login of an
// earlier source is not sent to the next one.
TEST_F(CurlLoaderTest, LoginReachesTheServerAndOnlyThatServer) {
    HttpServer http(m_files);
    m_files.put("/private/log.txt", "private\n");
    m_files.put("/public.txt", "public\n");
    // A colon separates user and password in Basic authentication and an at sign ends the login
    // part of a URL, so joining or parsing the login carelessly would break this password.
    m_files.requireLogin("reader", "p:w@d");
    auto l = loader(http.url("/private/log.txt"), {scrambled(u"reader"), scrambled(u"p:w@d")});
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(l->getLastError());
    EXPECT_EQ(read("copy.txt"), "private\n");

    m_files.clearLog();
    // The same loader goes on with a new address and an empty login, so credentials remembered
    // from the first transfer would show here.
    l->updateSettings(fromUtf8(http.url("/public.txt")), {});
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 0));
    ASSERT_EQ(m_files.requests().size(), 1u);
    // The whole log line is compared, so anything recorded after the path makes this fail.
    EXPECT_EQ(m_files.requests()[0], "GET /public.txt");

    // A scrambled text too short to hold anything counts as no login.
    m_files.clearLog();
    auto shortLogin = loader(http.url("/public.txt"), {u"0A1B", scrambled(u"x")});
    ASSERT_TRUE(shortLogin->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(m_files.requests().at(0), "GET /public.txt");
}

TEST_F(CurlLoaderTest, SecretsNeverReachTheDebugLog) {
    auto& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eLevelDebug);
    log.openDumpFile(wat("debug.log").c_str(), false);
    HttpServer http(m_files);
    m_files.put("/private/log.txt", "private\n");
    m_files.requireLogin("reader", "Sesame42");
    // The scrambled form is kept as well, because it must stay out of the log just like the plain
    // text.
    const std::u16string password = scrambled(u"Sesame42");
    auto l = loader(http.url("/private/log.txt"), {scrambled(u"reader"), password});
    EXPECT_TRUE(l->readContent(wat("copy.txt").c_str(), 0));
    // The second read is refused, so the error path is covered as well as the successful one.
    l->updateSettings(fromUtf8(http.url("/private/log.txt")), {scrambled(u"reader"), scrambled(u"bad")});
    EXPECT_FALSE(l->readContent(wat("copy.txt").c_str(), 0));
    const std::u16string error = l->getLastError();
    // Closed before it is read, so that the text checked below is complete.
    log.closeDumpFile();
    const std::string text = read("debug.log");
    // Proves that the log really recorded the transfer; with an empty file the searches below
    // would pass without testing anything.
    EXPECT_NE(text.find("Reading from offset 0"), std::string::npos);
    // These are plain substring searches, so a log message that happens to contain the word "bad"
    // would fail the test too.
    for (const std::string& secret : {std::string("Sesame42"), Orvik::toUtf8(password), std::string("bad")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        EXPECT_EQ(Orvik::toUtf8(error).find(secret), std::string::npos) << secret;
    }
}

// The proxy gets the login as given, even with colons and at signs in it; without a proxy user
// it gets none.
TEST_F(CurlLoaderTest, ProxyLoginGoesAsGiven) {
    // The lock and the list are declared before the server, so they outlive the connections that
    // use them.
    std::mutex lock;
    std::vector<std::string> heads;  // under lock
    RawServer proxy([&](int fd, const std::atomic<bool>& stop) {
        for (;;) {
            const std::string head = RawServer::readRequest(fd, stop);
            if (head.empty()) return;
            bool authorised;
            {
                std::lock_guard<std::mutex> g(lock);
                heads.push_back(head);
                // The first path needs a login and gets 407 without one. The second is let
                // through, so that its request can be examined for a login that should not be
                // there.
                authorised = head.find("Proxy-Authorization:") != std::string::npos ||
                             head.find("/open.txt") != std::string::npos;
            }
            RawServer::send(fd, authorised ? "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nok\n"
                                           : "HTTP/1.1 407 Proxy\r\nProxy-Authenticate: Basic realm=\"p\"\r\n"
                                             "Content-Length: 0\r\n\r\n");
        }
    });
    // ProxyInfo is given bare character pointers, so the strings are kept in variables that live
    // until the test ends.
    const std::u16string password = scrambled(u"p:w@d");
    const std::u16string host = u"127.0.0.1";
    const auto port = static_cast<std::uint16_t>(proxy.port());
    // Names under .invalid never resolve, so a successful read shows that the request went through
    // the proxy.
    auto l = loader("http://example.invalid/log.txt", {}, 5000,
                    ProxyInfo{1, u"proxy:user", password.c_str(), host.c_str(), port});
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(l->getLastError());
    EXPECT_EQ(read("copy.txt"), "ok\n");
    auto open = loader("http://example.invalid/open.txt", {}, 5000,
                       ProxyInfo{1, u"", password.c_str(), host.c_str(), port});
    ASSERT_TRUE(open->readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(open->getLastError());
    std::lock_guard<std::mutex> g(lock);
    ASSERT_GE(heads.size(), 2u);
    // Counted from the end, because the first read may have sent a request without a login before
    // the one that was accepted.
    const std::string& withLogin = heads[heads.size() - 2];
    EXPECT_NE(withLogin.find("GET http://example.invalid/log.txt"), std::string::npos);
    // The user itself contains a colon, so the encoded text is the user, a colon and the password,
    // each passed on unchanged.
    EXPECT_NE(withLogin.find("Proxy-Authorization: " + basicAuth("proxy:user:p:w@d")), std::string::npos);
    EXPECT_NE(heads.back().find("GET http://example.invalid/open.txt"), std::string::npos);
    // A password alone, without a user, must not produce a login.
    EXPECT_EQ(heads.back().find("Proxy-Authorization"), std::string::npos);
}

// Plain FTP asks for no TLS, whatever the case of its scheme; a download asks for it always.
TEST_F(CurlLoaderTest, FtpTlsRequest) {
    std::mutex lock;
    std::vector<std::string> firstCommands;  // under lock
    // A minimal FTP server that notes the first command of each connection, which shows whether
    // the client asks for TLS before it logs in.
    RawServer ftp([&](int fd, const std::atomic<bool>& stop) {
        RawServer::send(fd, "220 ready\r\n");
        bool first = true;
        std::string line;
        char c;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            // Waits at most 20 ms at a time, so the loop soon notices when the server is to stop.
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::recv(fd, &c, 1, 0) != 1) return;
            if (c != '\n') {
                line.push_back(c);
                continue;
            }
            if (first) {
                std::lock_guard<std::mutex> g(lock);
                // The command word ends at the first space, so "USER anonymous" is stored as
                // "USER".
                firstCommands.push_back(line.substr(0, line.find(' ')));
            }
            first = false;
            const bool user = line.rfind("USER", 0) == 0;
            // USER is refused and ends the connection. Any other command, AUTH among them, gets an
            // error and the client may go on, so a client willing to do without TLS could still
            // try to log in.
            RawServer::send(fd, user ? "530 not here\r\n" : "500 no\r\n");
            if (user) return;
            line.clear();
        }
    });
    for (const char* scheme : {"ftp", "FTP"}) {
        SCOPED_TRACE(scheme);
        auto l = loader(ftp.url(scheme, "/log.txt"));
        EXPECT_FALSE(l->readContent(wat("copy.txt").c_str(), 0));
        EXPECT_EQ(l->getLastError().substr(0, 36), u"Login was denied (check credentials)");
    }
    DownloadFile d(wat("target.txt"), fromUtf8(ftp.url("ftp", "/log.txt")), ProxyInfo{}, LoginInfo{},
                   nullptr);
    EXPECT_FALSE(d.download(nullptr, 0, nullptr, nullptr));
    // 64 is libcurl's CURLE_USE_SSL_FAILED: the server refused AUTH, and the download gave up
    // rather than continue without encryption.
    EXPECT_EQ(d.getLastError(), u"Unexpected error occurred (64)");
    EXPECT_FALSE(exists("target.txt"));
    std::lock_guard<std::mutex> g(lock);
    // The entries are in connection order: one for each of the two reads, then the download. More
    // may follow if the download tries again.
    ASSERT_GE(firstCommands.size(), 3u);
    EXPECT_EQ(firstCommands[0], "USER");
    EXPECT_EQ(firstCommands[1], "USER");
    EXPECT_EQ(firstCommands[2], "AUTH");
}

TEST_F(CurlLoaderTest, OnlyRemoteSchemesAreFollowed) {
    HttpServer http(m_files);
    write("local.txt", "local secret\n");
    const std::string fileUrl = "file://" + at("local.txt");
    write("copy.txt", "kept\n");
    // Made while file URLs are still forbidden, which is how the settings start out.
    auto direct = loader(fileUrl);
    EXPECT_FALSE(direct->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(direct->getLastResult(), CURLE_UNSUPPORTED_PROTOCOL);
    // A redirect may not lead to a local file either, even where file URLs are allowed.
    m_settings.change([](RemoteAccessSettings& s) { s.allowFileUrls = true; });
    // The path after /moved/ is where the server redirects to. The setting above applies to an
    // address given directly, so the redirect to the same file must still be refused.
    auto redirected = loader(http.url("/moved/" + fileUrl));
    EXPECT_FALSE(redirected->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(redirected->getLastResult(), CURLE_UNSUPPORTED_PROTOCOL);
    // Covers both refused reads at once, since either would have replaced this text.
    EXPECT_EQ(read("copy.txt"), "kept\n");
    auto allowed = loader(fileUrl);
    EXPECT_TRUE(allowed->readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(allowed->getLastError());
    EXPECT_EQ(read("copy.txt"), "local secret\n");
    // Redirects between remote files are followed.
    m_files.put("/log.txt", "moved\n");
    auto moved = loader(http.url("/moved/" + http.url("/log.txt")));
    EXPECT_TRUE(moved->readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(moved->getLastError());
    EXPECT_EQ(read("copy.txt"), "moved\n");
}

TEST_F(CurlLoaderTest, UrlFormsAndPartialLoading) {
    HttpServer http(m_files);
    m_files.put("/dir/log.txt", "nested\n");
    // Backslashes in the address are turned into slashes, so it equals the normal form the server
    // reports.
    auto l = loader("http://127.0.0.1:" + std::to_string(http.port()) + "\\dir\\log.txt");
    EXPECT_EQ(l->getUrl(), http.url("/dir/log.txt"));
    ASSERT_TRUE(l->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(read("copy.txt"), "nested\n");

    // SCP is the one scheme here that cannot start in the middle of a file, and the upper-case
    // form shows that the case of the scheme makes no difference.
    const std::pair<const char*, bool> partial[] = {{"SCP://host/x", false},
                                                    {"scp://host/x", false},
                                                    {"sftp://host/x", true},
                                                    {"ftp://host/x", true},
                                                    {"https://host/x", true}};
    for (const auto& [url, expected] : partial)
        EXPECT_EQ(loader(url)->supportsPartialLoading(), expected) << url;
}

TEST_F(CurlLoaderTest, SizeQueryWithoutLengthKeepsTheCallersSize) {
    RawServer server([](int fd, const std::atomic<bool>& stop) {
        if (RawServer::readRequest(fd, stop).empty()) return;
        // Without Content-Length and Last-Modified the query still succeeds. The size keeps the
        // caller's 1234, while the time is set to -1 for unknown.
        RawServer::send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    });
    auto l = loader(server.url("http", "/log.txt"));
    std::int64_t size = 1234, time = 5;
    EXPECT_TRUE(l->getSizeAndTime(size, time, nullptr)) << Orvik::toUtf8(l->getLastError());
    EXPECT_EQ(size, 1234);
    EXPECT_EQ(time, -1);
}

// A server that sends a little and then nothing: the low-speed limit gives up on it, and a
// cancel ends the transfer at once. Neither leaves a partial copy.
TEST_F(CurlLoaderTest, StalledTransfersEnd) {
    RawServer server([](int fd, const std::atomic<bool>& stop) {
        if (RawServer::readRequest(fd, stop).empty()) return;
        // Announces 100000 bytes and sends 12, so the client has a started transfer that can never
        // complete.
        RawServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nfirst bytes\n");
        RawServer::stall(fd, stop);
    });
    m_settings.change([](RemoteAccessSettings& s) { s.lowSpeedTime = 2; });
    write("copy.txt", "kept\n");
    auto l = loader(server.url("http", "/log.txt"));
    EXPECT_FALSE(l->readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(l->getLastResult(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(read("copy.txt"), "kept\n");

    // Far longer than the test should take, so that in the cases below only the cancel can end the
    // transfer in time.
    m_settings.change([](RemoteAccessSettings& s) { s.lowSpeedTime = 60; });
    struct Way {
        const char* name;
        bool flag;
        bool kill;
    };
    for (const Way& way : {Way{"cancel flag", true, false}, Way{"socket shut down", false, true}}) {
        SCOPED_TRACE(way.name);
        // The first way leaves the flag set, which would end the second transfer before it starts.
        m_cancel = false;
        auto running = loader(server.url("http", "/log.txt"));
        std::atomic<bool> finished{false};
        // Not atomic, because it is read only after join. The polling loop uses the separate
        // finished flag.
        bool ok = true;
        std::thread t([&] {
            ok = running->readContent(wat("copy.txt").c_str(), 0);
            finished = true;
        });
        // Gives the transfer time to connect and reach the stall; the check after it makes sure
        // that it is really still waiting.
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(finished.load());
        const auto asked = std::chrono::steady_clock::now();
        if (way.flag) m_cancel = true;
        if (way.kill) running->killSocket();
        while (!finished && std::chrono::steady_clock::now() - asked < 5s) std::this_thread::sleep_for(10ms);
        // The loop waits up to 5 s, so a slow cancel is reported here. The thread is joined either
        // way, because destroying a thread that can still be joined ends the program.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
        t.join();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(running->hasError());
        EXPECT_EQ(read("copy.txt"), "kept\n");
    }
    EXPECT_EQ(leftovers(m_root), 0u);
}

// A full disk: the short write fails the transfer, and neither a whole nor an appended read
// leaves a copy with a gap or a cut-off tail.
TEST_F(CurlLoaderTest, ShortLocalWriteFailsTheRead) {
    HttpServer http(m_files);
    m_files.put("/big.txt", sample(300000));
    write("copy.txt", sample(1000));
    auto l = loader(http.url("/big.txt"));
    // Without this, the first write past the limit would kill the test process instead of
    // returning an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 64 KiB is less than the 300000 bytes served, so the write fails partway through, after some
    // data is already on disk.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are only stored here and checked once the old limit is back, so that the limit
    // does not also hit what the checks write.
    const bool whole = l->readContent(wat("copy.txt").c_str(), 0);
    // This read continues the existing copy, so bytes may already stand behind the first 1000 when
    // the write fails. They have to be gone again afterwards.
    const bool appended = l->readContent(wat("copy.txt").c_str(), 1000);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(whole);
    EXPECT_FALSE(appended);
    EXPECT_EQ(l->getLastResult(), CURLE_WRITE_ERROR);
    EXPECT_EQ(read("copy.txt"), sample(1000));
    EXPECT_EQ(leftovers(m_root), 0u);
}

TEST_F(CurlLoaderTest, ReadIntoAFileThatCannotBeOpenedFailsAtOnce) {
    HttpServer http(m_files);
    m_files.put("/log.txt", "x\n");
    auto l = loader(http.url("/log.txt"));
    // An offset needs the copy it continues, and a copy shorter than the offset would get a gap.
    EXPECT_FALSE(l->readContent(wat("missing.txt").c_str(), 10));
    write("short.txt", "abc");
    // The copy has 3 bytes and the offset is 10, so writing there would leave a hole of 7 bytes.
    EXPECT_FALSE(l->readContent(wat("short.txt").c_str(), 10));
    EXPECT_EQ(read("short.txt"), "abc");
    EXPECT_FALSE(l->readContent(wat("no/such/folder/copy.txt").c_str(), 0));
    EXPECT_EQ(l->getLastError(), u"Init failed");
    // All three reads were refused before a request was sent, so the local file is checked before
    // the server is contacted.
    EXPECT_TRUE(m_files.requests().empty());
}

}  // namespace
