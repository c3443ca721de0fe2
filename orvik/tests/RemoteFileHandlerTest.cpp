#include "orvik/RemoteFileHandler.h"

#include <filesystem>
#include <thread>
#include <vector>

#include "RemoteServers.h"
#include "TempTree.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/PasswordScrambling.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;
using namespace std::chrono_literals;

std::string contentOf(const std::u16string& path) {
    std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls until the local copy holds what is expected; the copy's content at the end.
std::string waitForCopy(const RemoteFileHandler& h, const std::string& expected) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::string now = contentOf(h.getRealFile());
    while (now != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(20ms);
        now = contentOf(h.getRealFile());
    }
    return now;
}

// An update still in flight holds its handler a moment longer; the copy goes when it lets go.
bool removedSoon(const std::u16string& copy) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (FileSystem::existsFile(copy) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
    }
    return !FileSystem::existsFile(copy);
}

std::size_t count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
}

class RemoteFileHandlerTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        FileSystem::setTempFolder(wat());
    }
    std::shared_ptr<RemoteFileHandler> registerUrl(const std::string& url, bool background,
                                                   int intervalMs = 50) {
        return RemoteFileHandler::registerHandler(fromUtf8(url), intervalMs, ProxyInfo{}, LoginInfo{}, 2000,
                                                  background);
    }

    ServedFiles m_files;
    ScopedRemoteSettings m_settings;
};

TEST_F(RemoteFileHandlerTest, OneHandlerPerUrlEndedAtTheLastUnregistration) {
    HttpServer http(m_files);
    m_files.put("/log.txt", sample(100));
    const std::string url = http.url("/log.txt");
    const int living = RemoteFileHandler::livingHandlers();
    auto first = registerUrl(url, true, 20);
    auto second = registerUrl(url, true);
    EXPECT_EQ(first, second);
    std::string upper = url;
    upper.replace(upper.find("log"), 3, "LOG");
    auto other = registerUrl(upper, false);
    EXPECT_NE(other, first);
    EXPECT_EQ(RemoteFileHandler::livingHandlers(), living + 2);

    first->init();
    EXPECT_EQ(waitForCopy(*first, sample(100)), sample(100));
    const std::u16string copy = first->getRealFile();
    RemoteFileHandler::unregisterHandler(first);
    // Still registered and still updating.
    m_files.put("/log.txt", sample(120));
    EXPECT_EQ(waitForCopy(*first, sample(120)), sample(120));
    RemoteFileHandler::unregisterHandler(second);
    ASSERT_TRUE(first->waitForIdle(5000));
    // Ended: the file grows, the copy does not follow any more.
    m_files.clearLog();
    m_files.put("/log.txt", sample(150));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(m_files.requests().empty());
    EXPECT_EQ(contentOf(copy), sample(120));
    // A new registration makes a new handler, and the old one's copy goes with its last pointer.
    auto again = registerUrl(url, false);
    EXPECT_NE(again, first);
    first.reset();
    second.reset();
    EXPECT_FALSE(FileSystem::existsFile(copy));
    RemoteFileHandler::unregisterHandler(again);
    RemoteFileHandler::unregisterHandler(other);
    again.reset();
    other.reset();
    EXPECT_EQ(RemoteFileHandler::livingHandlers(), living);
}

// The background updates append growth through a range and load a shrunk source whole again.
TEST_F(RemoteFileHandlerTest, BackgroundUpdatesFollowTheSource) {
    HttpServer http(m_files);
    m_files.put("/log.txt", sample(100));
    auto h = registerUrl(http.url("/log.txt"), true);
    EXPECT_EQ(h->tryConnect(nullptr, nullptr), u"");
    h->init();
    EXPECT_EQ(waitForCopy(*h, sample(100)), sample(100));
    m_files.put("/log.txt", sample(150));
    EXPECT_EQ(waitForCopy(*h, sample(150)), sample(150));
    EXPECT_EQ(count(m_files.requests(), "GET /log.txt range=bytes=100-"), 1u);
    m_files.put("/log.txt", sample(60, 'A'));
    EXPECT_EQ(waitForCopy(*h, sample(60, 'A')), sample(60, 'A'));
    ASSERT_TRUE(h->waitForIdle(5000));
    const RemoteFileInfo info = h->getFileInfo();
    EXPECT_EQ(info.fileSize, 60);
    EXPECT_EQ(info.fileTime, kServedFileTime);
    EXPECT_EQ(info.transferLoaded, 60);
    EXPECT_EQ(h->getProgress(), 100);
    const std::u16string copy = h->getRealFile();
    RemoteFileHandler::unregisterHandler(h);
    h.reset();
    EXPECT_TRUE(removedSoon(copy));
}

TEST_F(RemoteFileHandlerTest, ImmediateUpdatesOnTheCallersThread) {
    HttpServer http(m_files);
    m_files.put("/log.txt", sample(100));
    auto h = registerUrl(http.url("/log.txt"), false);
    h->immediateUpdate(false);
    EXPECT_EQ(contentOf(h->getRealFile()), sample(100));
    m_files.clearLog();
    h->immediateUpdate(false);  // unchanged: only the size is asked
    EXPECT_EQ(m_files.requests(), std::vector<std::string>{"HEAD /log.txt"});
    m_files.clearLog();
    h->immediateUpdate(true);  // restart: loaded whole again
    EXPECT_EQ(m_files.requests(), (std::vector<std::string>{"HEAD /log.txt", "GET /log.txt"}));
    EXPECT_EQ(contentOf(h->getRealFile()), sample(100));

    // A failing source keeps the copy as it was and reports why.
    m_files.put("/log.txt", sample(10));
    m_files.clearLog();
    h->updateSettings(fromUtf8(http.url("/gone.txt")), LoginInfo{}, 50, false);
    h->immediateUpdate(false);
    EXPECT_TRUE(h->hasError());
    EXPECT_EQ(h->getLastError().substr(0, 36), u"File not found (check URL file name)");
    EXPECT_EQ(contentOf(h->getRealFile()), sample(100));
    EXPECT_EQ(h->getFileInfo().fileSize, 0);  // a new URL starts from nothing
    RemoteFileHandler::unregisterHandler(h);
}

TEST_F(RemoteFileHandlerTest, SourceWithoutSizeIsLoadedWholeEveryTime) {
    std::atomic<int> gets{0};
    RawServer server([&](int fd, const std::atomic<bool>& stop) {
        for (;;) {
            const std::string head = RawServer::readRequest(fd, stop);
            if (head.empty()) return;
            if (head.rfind("HEAD", 0) == 0) {
                RawServer::send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
                continue;
            }
            ++gets;
            EXPECT_EQ(head.find("Range:"), std::string::npos);
            RawServer::send(fd,
                            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n");
        }
    });
    auto h = registerUrl(server.url("http", "/log.txt"), false);
    h->immediateUpdate(false);
    h->immediateUpdate(false);
    EXPECT_EQ(gets.load(), 2);
    EXPECT_EQ(contentOf(h->getRealFile()), "abcde");
    RemoteFileHandler::unregisterHandler(h);
}

TEST_F(RemoteFileHandlerTest, CancelEndsARunningUpdate) {
    std::atomic<bool> reading{false};
    RawServer server([&](int fd, const std::atomic<bool>& stop) {
        for (;;) {
            const std::string head = RawServer::readRequest(fd, stop);
            if (head.empty()) return;
            if (head.rfind("HEAD", 0) == 0) {
                RawServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
                continue;
            }
            RawServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nfirst\n");
            reading = true;
            RawServer::stall(fd, stop);
            return;
        }
    });
    auto h = registerUrl(server.url("http", "/log.txt"), true);
    h->init();
    while (!reading) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(h->waitForIdle(0));
    const auto asked = std::chrono::steady_clock::now();
    h->cancel();
    EXPECT_TRUE(h->waitForIdle(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_TRUE(h->hasError());
    EXPECT_EQ(contentOf(h->getRealFile()), "");
    RemoteFileHandler::unregisterHandler(h);
}

TEST_F(RemoteFileHandlerTest, LogShowsUrlsWithoutTheirCredentials) {
    auto& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eLevelDebug);
    log.openDumpFile(wat("debug.log").c_str(), false);
    auto h = registerUrl("http://reader:Sesame42@127.0.0.1:1/x.log", false);
    h->immediateUpdate(false);
    EXPECT_TRUE(h->hasError());
    RemoteFileHandler::unregisterHandler(h);
    log.closeDumpFile();
    const std::string text = read("debug.log");
    EXPECT_NE(text.find("http://127.0.0.1:1/x.log"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sesame42"), std::string::npos);
    EXPECT_EQ(Orvik::toUtf8(h->getLastError()).find("Sesame42"), std::string::npos);
}

TEST_F(RemoteFileHandlerTest, UnregisteringAnUnknownHandlerIsIgnored) {
    auto loose = std::make_shared<RemoteFileHandler>(u"http://127.0.0.1:1/x", wat("loose.txt"), ProxyInfo{},
                                                     LoginInfo{}, 50, 100, false);
    RemoteFileHandler::unregisterHandler(loose);
    RemoteFileHandler::unregisterHandler(nullptr);
    auto registered = registerUrl("http://127.0.0.1:1/x", false);
    EXPECT_NE(registered, loose);
    RemoteFileHandler::unregisterHandler(loose);  // same URL, but not the registered handler
    EXPECT_EQ(registerUrl("http://127.0.0.1:1/x", false), registered);
    RemoteFileHandler::unregisterHandler(registered);
    RemoteFileHandler::unregisterHandler(registered);
    EXPECT_EQ(contentOf(registered->getRealFile()), "");
}

// A scripted login prompt: records every question and gives the answer of the table row.
class ScriptedPrompt {
public:
    struct Answer {
        bool given = false;
        std::u16string user;
        std::u16string password;
        bool remember = false;
    };
    explicit ScriptedPrompt(Answer answer) : m_answer(std::move(answer)) {
        RemoteFileHandler::setLoginPrompt([this](const std::u16string& url, std::u16string& user,
                                                 std::u16string& password, bool& remember) {
            m_urls.push_back(Orvik::toUtf8(url));
            m_users.push_back(Orvik::toUtf8(user));
            if (!m_answer.given) return false;
            user = m_answer.user;
            password = m_answer.password;
            remember = m_answer.remember;
            return true;
        });
    }
    ~ScriptedPrompt() { RemoteFileHandler::setLoginPrompt({}); }
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    std::vector<std::string> m_urls;
    std::vector<std::string> m_users;

private:
    Answer m_answer;
};

// A refused login asks once and the answer is tried at once; a wrong answer or Cancel fails with
// the refusal, and only a remembered answer is handed out for storing.
TEST_F(RemoteFileHandlerTest, RefusedLoginAsksThePromptOnce) {
    struct Case {
        const char* name;
        ScriptedPrompt::Answer answer;
        bool connects;
        bool remembered;
    };
    const Case cases[] = {
        {"right answer", {true, u"reader", u"secret", false}, true, false},
        {"right answer remembered", {true, u"reader", u"secret", true}, true, true},
        {"wrong answer", {true, u"reader", u"guess", true}, false, false},
        {"cancel", {false, {}, {}, false}, false, false},
    };
    HttpServer http(m_files);
    m_files.put("/private/log.txt", sample(100));
    m_files.requireLogin("reader", "secret");
    std::string url = http.url("/private/log.txt");
    // The address carries a stale login, which the question must not show.
    url.replace(url.find("://") + 3, 0, "old:hidden@");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt(c.answer);
        auto h = registerUrl(url, false);
        const std::u16string error = h->tryConnect(nullptr, nullptr);
        ASSERT_EQ(prompt.m_urls.size(), 1u);
        EXPECT_EQ(prompt.m_urls[0], http.url("/private/log.txt"));
        EXPECT_EQ(prompt.m_users[0], "");
        EXPECT_EQ(error.empty(), c.connects) << Orvik::toUtf8(error);
        if (!c.connects) {
            EXPECT_TRUE(h->loginRefused());
            EXPECT_EQ(error.substr(0, 36), u"Login was denied (check credentials)");
        }
        LoginInfo stored;
        EXPECT_EQ(h->rememberedLogin(stored), c.remembered);
        if (c.remembered) {
            EXPECT_EQ(Orvik::unscramblePassword(stored.user()), u"reader");
            EXPECT_EQ(Orvik::unscramblePassword(stored.password()), u"secret");
        }
        if (c.connects) {
            // The answer stays the handler's login: the read needs no second question.
            h->immediateUpdate(false);
            EXPECT_EQ(contentOf(h->getRealFile()), sample(100));
            EXPECT_EQ(prompt.m_urls.size(), 1u);
        }
        RemoteFileHandler::unregisterHandler(h);
    }
}

// Without a prompt a refusal is reported as it is.
TEST_F(RemoteFileHandlerTest, RefusedLoginWithoutPromptFails) {
    HttpServer http(m_files);
    m_files.put("/private/log.txt", sample(10));
    m_files.requireLogin("reader", "secret");
    auto h = registerUrl(http.url("/private/log.txt"), false);
    EXPECT_EQ(h->tryConnect(nullptr, nullptr).substr(0, 36), u"Login was denied (check credentials)");
    EXPECT_FALSE(h->askForLogin());
    RemoteFileHandler::unregisterHandler(h);
}

// The test's own cancel flag ends a connection test against a silent server long before the
// handler's timeout; the handler itself stays usable.
TEST_F(RemoteFileHandlerTest, ConnectionTestEndsOnItsCancelFlag) {
    RawServer silent([](int fd, const std::atomic<bool>& stop) { RawServer::stall(fd, stop); });
    auto h = RemoteFileHandler::registerHandler(fromUtf8(silent.url("http", "/log.txt")), 50, ProxyInfo{},
                                                LoginInfo{}, 60000, false);
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancel.store(true);
    });
    const auto start = std::chrono::steady_clock::now();
    const std::u16string error = h->tryConnect(nullptr, &cancel);
    const auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_FALSE(error.empty());
    EXPECT_LT(took, 5s);
    EXPECT_FALSE(h->loginRefused());

    HttpServer http(m_files);
    m_files.put("/log.txt", sample(10));
    h->updateSettings(fromUtf8(http.url("/log.txt")), LoginInfo{}, 50, false);
    EXPECT_EQ(h->tryConnect(nullptr, nullptr), u"");
    RemoteFileHandler::unregisterHandler(h);
}

}  // namespace
