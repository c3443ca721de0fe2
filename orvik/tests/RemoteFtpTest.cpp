// FTP and FTPS against pyftpdlib on a free loopback port. Skipped where python3-pyftpdlib is
// not installed; FTPS also needs its TLS handler (python3-openssl).

#include <curl/curl.h>

#include <filesystem>

#include "RemoteServers.h"
#include "ServerProcess.h"
#include "TempTree.h"
#include "orvik/CurlLoader.h"
#include "orvik/DownloadFile.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;

// Serves ROOT on PORT, user "reader" with password "secret" and anonymous logins (pyftpdlib's
// own "anonymous" and the "Anonymous" without password that downloads send); every USER and
// REST command goes to LOG. With CERT the server offers TLS (explicit, AUTH TLS).
constexpr const char* kServer = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.servers import FTPServer
from pyftpdlib import handlers
root, port, log, cert = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
base = handlers.FTPHandler
if cert:
    base = handlers.TLS_FTPHandler
    base.certfile = cert
class Handler(base):
    def note(self, line):
        with open(log, 'a') as f:
            f.write(line + '\n')
    def ftp_USER(self, line):
        self.note('USER ' + line)
        return super().ftp_USER(line)
    def ftp_REST(self, line):
        self.note('REST ' + line)
        return super().ftp_REST(line)
if cert:
    # Clients such as curl start TLS on a passive data connection before they send RETR; the
    # pyftpdlib of many distributions closes a data channel that turns readable that early,
    # even while its handshake is still running.
    class DataHandler(handlers.TLS_DTPHandler):
        def readable(self):
            return self._ssl_accepting or super().readable()
    Handler.dtp_handler = DataHandler
auth = DummyAuthorizer()
auth.add_user('reader', 'secret', root, perm='elr')
auth.add_anonymous(root)
auth.add_user('Anonymous', '', root, perm='elr')
Handler.authorizer = auth
Handler.passive_ports = None
FTPServer(('127.0.0.1', port), Handler).serve_forever()
)";

class RemoteFtpTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        if (std::system("/usr/bin/python3 -c 'import pyftpdlib' >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "no pyftpdlib on this machine (package python3-pyftpdlib): FTP not tested";
        }
        write("server.py", kServer);
        mkdirs("remote");
    }
    void TearDown() override {
        m_server.stop();
        TempTree::TearDown();
    }
    // False (with the reason in the log) when the server did not come up.
    bool startServer(bool tls) {
        std::string cert;
        if (tls) {
            if (std::system(
                    "/usr/bin/python3 -c 'from pyftpdlib.handlers import TLS_FTPHandler' >/dev/null 2>&1") !=
                    0 ||
                !makeCertificate(m_root)) {
                return false;
            }
            write("both.pem", read("cert.pem") + read("key.pem"));
            cert = at("both.pem");
            m_settings.change([this](RemoteAccessSettings& s) { s.caFile = wat("cert.pem"); });
        }
        m_port = ServerProcess::freePort();
        return m_server.start({"/usr/bin/python3", at("server.py"), at("remote"), std::to_string(m_port),
                               at("commands.log"), cert},
                              at("server.log")) &&
               ServerProcess::waitForPort(m_port, 5000);
    }
    std::string url(const std::string& scheme = "ftp") const {
        return scheme + "://127.0.0.1:" + std::to_string(m_port) + "/log.txt";
    }

    ServerProcess m_server;
    ScopedRemoteSettings m_settings;
    int m_port = -1;
};

TEST_F(RemoteFtpTest, LoaderFollowsTheSource) {
    if (!startServer(false)) GTEST_SKIP() << "the FTP server did not start: " << read("server.log");
    write("remote/log.txt", sample(100));
    std::atomic<bool> cancel{false};
    const LoginInfo login{scrambled(u"reader"), scrambled(u"secret")};
    CurlLoader l(wat("copy.txt"), fromUtf8(url()), ProxyInfo{}, login, 5000, 5000, &cancel);
    ASSERT_TRUE(l.readContent(wat("copy.txt").c_str(), 0)) << Orvik::toUtf8(l.getLastError());
    EXPECT_EQ(read("copy.txt"), sample(100));
    write("remote/log.txt", sample(150));
    std::int64_t size = 0, time = 0;
    ASSERT_TRUE(l.getSizeAndTime(size, time, nullptr)) << Orvik::toUtf8(l.getLastError());
    EXPECT_EQ(size, 150);
    ASSERT_TRUE(l.readContent(wat("copy.txt").c_str(), 100)) << Orvik::toUtf8(l.getLastError());
    EXPECT_EQ(read("copy.txt"), sample(150));
    EXPECT_NE(read("commands.log").find("REST 100"), std::string::npos);
    write("remote/log.txt", sample(60, 'A'));
    ASSERT_TRUE(l.readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(read("copy.txt"), sample(60, 'A'));

    CurlLoader refused(wat("copy.txt"), fromUtf8(url()), ProxyInfo{},
                       {scrambled(u"reader"), scrambled(u"wrong")}, 5000, 5000, &cancel);
    EXPECT_FALSE(refused.readContent(wat("copy.txt").c_str(), 0));
    EXPECT_EQ(refused.getLastError().substr(0, 36), u"Login was denied (check credentials)");
    EXPECT_EQ(read("copy.txt"), sample(60, 'A'));
}

// A download always asks for TLS; without a login it names the user "Anonymous". A server
// whose certificate is not trusted gets no login and leaves the target as it was.
TEST_F(RemoteFtpTest, DownloadLogsInAsAnonymous) {
    if (!startServer(true)) GTEST_SKIP() << "pyftpdlib has no TLS handler here (package python3-openssl)";
    write("remote/log.txt", sample(500));
    DownloadFile d(wat("target.txt"), fromUtf8(url()), ProxyInfo{}, LoginInfo{}, nullptr);
    ASSERT_TRUE(d.download(nullptr, 0, nullptr, nullptr)) << Orvik::toUtf8(d.getLastError());
    EXPECT_EQ(read("target.txt"), sample(500));
    EXPECT_NE(read("commands.log").find("USER Anonymous"), std::string::npos) << read("commands.log");

    write("commands.log", "");
    m_settings.change([](RemoteAccessSettings& s) { s.caFile.clear(); });
    write("remote/log.txt", sample(700));
    DownloadFile untrusted(wat("target.txt"), fromUtf8(url()), ProxyInfo{}, LoginInfo{}, nullptr);
    EXPECT_FALSE(untrusted.download(nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(read("target.txt"), sample(500));
    EXPECT_EQ(read("commands.log"), "");
}

// A refused FTP login asks the login prompt once and connects with its answer; Cancel fails.
TEST_F(RemoteFtpTest, RefusedLoginAsksThePrompt) {
    if (!startServer(false)) GTEST_SKIP() << "the FTP server did not start: " << read("server.log");
    write("remote/log.txt", sample(100));
    FileSystem::setTempFolder(wat());
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "answered" : "cancelled");
        int asked = 0;
        RemoteFileHandler::setLoginPrompt(
            [&](const std::u16string&, std::u16string& user, std::u16string& password, bool&) {
                ++asked;
                EXPECT_EQ(user, u"reader");
                if (!answer) return false;
                password = u"secret";
                return true;
            });
        auto h = RemoteFileHandler::registerHandler(fromUtf8(url()), 50, ProxyInfo{},
                                                    {scrambled(u"reader"), scrambled(u"wrong")}, 5000, false);
        const std::u16string error = h->tryConnect(nullptr, nullptr);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(error.empty(), answer) << Orvik::toUtf8(error);
        if (answer) {
            h->immediateUpdate(false);
            EXPECT_EQ(read(std::filesystem::path(Orvik::toUtf8(h->getRealFile())).filename().string()),
                      sample(100));
        } else {
            EXPECT_TRUE(h->loginRefused());
        }
        RemoteFileHandler::unregisterHandler(h);
        RemoteFileHandler::setLoginPrompt({});
    }
}

}  // namespace
