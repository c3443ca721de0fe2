#include "orvik/DownloadFile.h"

#include <curl/curl.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "RemoteServers.h"
#include "TempTree.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;
using namespace std::chrono_literals;

class DownloadFileTest : public TempTree {
protected:
    DownloadFile make(const std::string& url, const LoginInfo& login = {}) {
        return DownloadFile(wat("target.bin"), fromUtf8(url), ProxyInfo{}, login, nullptr);
    }
    std::size_t filesInRoot() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_root)) n += e.is_regular_file();
        return n;
    }

    ServedFiles m_files;
    ScopedRemoteSettings m_settings;
};

TEST_F(DownloadFileTest, DownloadsWholeAndResumes) {
    HttpServer http(m_files);
    m_files.put("/setup.bin", sample(1500));
    write("target.bin", sample(1000));
    DownloadFile d = make(http.url("/setup.bin"));
    d.setDownloadSize(1500);
    std::atomic<std::int64_t> received{0};
    std::atomic<std::uint16_t> percent{0};
    ASSERT_TRUE(d.download(&received, 1000, &percent, nullptr)) << Orvik::toUtf8(d.getLastError());
    ASSERT_EQ(m_files.requests().size(), 1u);
    EXPECT_NE(m_files.requests()[0].find("range=bytes=1000-"), std::string::npos);
    EXPECT_EQ(read("target.bin"), sample(1500));
    EXPECT_EQ(received.load(), 500);
    EXPECT_EQ(d.getLoadedSize(), 500u);

    ASSERT_TRUE(d.download(&received, 0, &percent, nullptr));
    EXPECT_EQ(read("target.bin"), sample(1500));
    EXPECT_EQ(received.load(), 1500);
    EXPECT_EQ(d.getLoadedSize(), 2000u);  // counts every download of the object
    EXPECT_EQ(percent.load(), 100);
    EXPECT_FALSE(d.hasError());
    EXPECT_EQ(filesInRoot(), 1u);
}

TEST_F(DownloadFileTest, PercentageFollowsTheExpectedSize) {
    HttpServer http(m_files);
    m_files.put("/setup.bin", sample(1000));
    DownloadFile d = make(http.url("/setup.bin"));
    std::atomic<std::uint16_t> percent{7};
    d.setDownloadSize(4000);
    ASSERT_TRUE(d.download(nullptr, 0, &percent, nullptr));
    EXPECT_EQ(percent.load(), 25);
    // Without a known size the progress shows done from the start and stays so.
    d.setDownloadSize(-1);
    percent = 7;
    ASSERT_TRUE(d.download(nullptr, 0, &percent, nullptr));
    EXPECT_EQ(percent.load(), 100);
}

TEST_F(DownloadFileTest, ResumeIntoAMissingTargetIsAnInitFailure) {
    HttpServer http(m_files);
    m_files.put("/setup.bin", sample(1500));
    DownloadFile d = make(http.url("/setup.bin"));
    EXPECT_FALSE(d.download(nullptr, 1000, nullptr, nullptr));
    EXPECT_EQ(d.getLastError(), u"Init failed");
    EXPECT_FALSE(exists("target.bin"));
    EXPECT_TRUE(m_files.requests().empty());
}

// Without a complete login the request names the user "Anonymous".
TEST_F(DownloadFileTest, LoginOrAnonymous) {
    HttpServer http(m_files);
    m_files.put("/setup.bin", "x");
    struct Case {
        const char* name;
        LoginInfo login;
        std::string auth;
    };
    const Case cases[] = {
        {"no login", {}, basicAuth("Anonymous:")},
        {"user without password", {scrambled(u"reader"), {}}, basicAuth("Anonymous:")},
        {"user and password", {scrambled(u"reader"), scrambled(u"p:w")}, basicAuth("reader:p:w")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_files.clearLog();
        DownloadFile d = make(http.url("/setup.bin"), c.login);
        ASSERT_TRUE(d.download(nullptr, 0, nullptr, nullptr));
        ASSERT_EQ(m_files.requests().size(), 1u);
        EXPECT_EQ(m_files.requests()[0], "GET /setup.bin auth=" + c.auth);
    }
}

// However a download fails, no partial target is left: a new one does not appear, an old one
// keeps its content, a resumed one is cut back to where it began.
TEST_F(DownloadFileTest, FailedDownloadLeavesNoPartialTarget) {
    HttpServer http(m_files);
    m_files.put("/big.bin", sample(300000));
    RawServer cutOff([](int fd, const std::atomic<bool>& stop) {
        if (RawServer::readRequest(fd, stop).empty()) return;
        RawServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + sample(2000));
    });
    struct Case {
        const char* name;
        std::string url;
        std::int64_t offset;
        bool diskFull;
        std::u16string error;
    };
    const Case cases[] = {
        {"missing file", http.url("/none.bin"), 0, false, u"File not found (check URL file name)"},
        {"connection cut", cutOff.url("http", "/big.bin"), 0, false, u"Unexpected error occurred (18)"},
        {"resume cut", cutOff.url("http", "/big.bin"), 100, false, u"Unexpected error occurred (18)"},
        {"disk full", http.url("/big.bin"), 0, true, u"Write error"},
        {"disk full on resume", http.url("/big.bin"), 100, true, u"Write error"},
    };
    std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        for (const bool hadTarget : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hadTarget ? ", old target" : ", no target"));
            if (c.offset > 0 && !hadTarget) continue;
            std::filesystem::remove(at("target.bin"));
            if (hadTarget) write("target.bin", sample(100, 'K'));
            DownloadFile d = make(c.url);
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            small.rlim_cur = 64 * 1024;
            if (c.diskFull) {
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            }
            std::atomic<std::int64_t> received{0};
            const bool ok = d.download(&received, c.offset, nullptr, nullptr);
            if (c.diskFull) setrlimit(RLIMIT_FSIZE, &old);
            EXPECT_FALSE(ok);
            EXPECT_EQ(d.getLastError(), c.error);
            EXPECT_EQ(exists("target.bin"), hadTarget);
            if (hadTarget) {
                EXPECT_EQ(read("target.bin"), sample(100, 'K'));
            }
            EXPECT_EQ(filesInRoot(), hadTarget ? 1u : 0u);
        }
    }
}

TEST_F(DownloadFileTest, CancelEndsAStalledDownloadAtOnce) {
    RawServer server([](int fd, const std::atomic<bool>& stop) {
        if (RawServer::readRequest(fd, stop).empty()) return;
        RawServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nfirst bytes\n");
        RawServer::stall(fd, stop);
    });
    std::atomic<bool> cancel{false};
    DownloadFile d(wat("target.bin"), fromUtf8(server.url("http", "/setup.bin")), ProxyInfo{}, LoginInfo{},
                   &cancel);
    std::atomic<bool> finished{false};
    bool ok = true;
    std::thread t([&] {
        ok = d.download(nullptr, 0, nullptr, &cancel);
        finished = true;
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(finished.load());
    const auto asked = std::chrono::steady_clock::now();
    cancel = true;
    while (!finished && std::chrono::steady_clock::now() - asked < 5s) std::this_thread::sleep_for(10ms);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    t.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.getLastError(), u"Write error");
    EXPECT_FALSE(exists("target.bin"));
}

TEST_F(DownloadFileTest, FileInfoOfTheServer) {
    HttpServer http(m_files);
    m_files.put("/setup.bin", sample(1234));
    RawServer noLength([](int fd, const std::atomic<bool>& stop) {
        if (RawServer::readRequest(fd, stop).empty()) return;
        RawServer::send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    });
    struct Case {
        std::string url;
        std::int64_t size;
        std::int64_t time;
        bool ok;
    };
    const Case cases[] = {
        {http.url("/setup.bin"), 1234, kServedFileTime, true},
        {noLength.url("http", "/setup.bin"), 0, 0, true},
        {http.url("/none.bin"), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DownloadFile d = make(c.url);
        const RemoteFileInfo info = d.getFileInfo();
        EXPECT_EQ(info.fileSize, c.size);
        EXPECT_EQ(info.fileTime, c.time);
        EXPECT_EQ(info.transferLoaded, 0);
        EXPECT_EQ(d.hasError(), !c.ok);
    }
}

}  // namespace
