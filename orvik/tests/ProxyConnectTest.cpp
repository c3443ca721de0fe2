#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvik/CommandFrame.h"
#include "orvik/CommunicationSocket.h"
#include "orvik/SocketServer.h"

using namespace Orvik;
using namespace std::chrono_literals;

namespace {

// An HTTP proxy that answers each CONNECT with the next scripted answer and keeps the requests.
// After a whole 200 answer it keeps the tunnel open until the client closes it; after any other
// answer it hangs up, as a proxy does.
class FakeProxy {
public:
    explicit FakeProxy(std::vector<std::string> answers)
        : m_answers(std::move(answers)), m_thread([this] { run(); }) {}
    ~FakeProxy() {
        m_server.Close();
        m_thread.join();
    }
    std::uint16_t port() const { return m_server.getLocalPort(); }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

private:
    void run() {
        for (const std::string& answer : m_answers) {
            std::unique_ptr<SocketHandler> c;
            try {
                c.reset(m_server.Accept());
            } catch (const char*) {
                return;
            }
            int error = 0;
            std::string request;
            for (std::string line; !(line = c->ReceiveLine(error)).empty();) {
                request += line;
                if (line == "\r\n") break;
            }
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back(request);
            }
            c->SendBytes(answer);
            const bool tunnel = answer.size() > 13 && answer.compare(8, 5, " 200 ") == 0 &&
                                answer.find("\r\n\r\n") != std::string::npos;
            if (!tunnel) continue;
            while (!c->ReceiveLine(error).empty()) {
            }
        }
    }

    SocketServer m_server{0, 4, BlockingSocket, "127.0.0.1"};
    std::vector<std::string> m_answers;
    std::mutex m_lock;
    std::vector<std::string> m_requests;  // m_lock
    std::thread m_thread;
};

class Recorder : public CommandHandler {
public:
    void handleCommand(SocketCommand* command) override {
        std::lock_guard<std::mutex> lock(m_lock);
        if (command) commands.emplace_back(command);
        m_changed.notify_all();
    }
    bool waitForCommand() {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, 10s, [&] { return !commands.empty(); });
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<SocketCommand>> commands;
};

const std::string k407 =
    "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n";
const std::string kRequest = "CONNECT target.example:4711 HTTP/1.0\r\n\r\n";
const std::string kAuthorized =
    "CONNECT target.example:4711 HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjpwdw==\r\n\r\n";

std::string frameBytes(const SocketCommand& c) {
    CommandStream s = CommandFrame::write(c);
    return std::string(reinterpret_cast<const char*>(s.data()), s.getSize());
}

class ProxyConnect : public testing::Test {
protected:
    void SetUp() override {
        CommunicationSocket::setPassword("");
        CommunicationSocket::m_authenticationValid = false;
        CommunicationSocket::m_authenticationRequired = false;
        CommunicationSocket::setAuthenticationTimeout(10000);
    }
    void TearDown() override { SetUp(); }

    bool connectThrough(FakeProxy& proxy, CommunicationSocket& connection) {
        return connection.connect(u"target.example", 4711, u"127.0.0.1", proxy.port());
    }
};

}  // namespace

TEST_F(ProxyConnect, StatusLineDecides) {
    HelloResponseCommand greeting;
    greeting.text = u"through the tunnel";
    const struct {
        const char* what;
        std::string answer;
        bool connected;
    } cases[] = {
        {"200 with the peer's first frame after the header",
         "HTTP/1.0 200 Connection established\r\nProxy-agent: fake\r\n\r\n" + frameBytes(greeting), true},
        {"403 whose page holds \" 200 \"",
         "HTTP/1.0 403 Forbidden\r\nContent-Type: text/html\r\n\r\n<p>HTTP/1.0 200 OK</p>", false},
        {"connect failure page", "HTTP/1.0 502 Bad Gateway\r\nX-Squid-Error: ERR_CONNECT_FAIL 111\r\n\r\n",
         false},
        {"not HTTP at all", "SSH-2.0-OpenSSH\r\n\r\n", false},
        {"200 without the end of its header", "HTTP/1.0 200 Connection established\r\n", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProxy proxy({c.answer});
        Recorder handler;
        CommunicationSocket connection;
        connection.registerCommandHandler(&handler);
        const bool connected = connectThrough(proxy, connection);
        EXPECT_EQ(connected, c.connected);
        ASSERT_EQ(proxy.requests().size(), 1u);
        EXPECT_EQ(proxy.requests()[0], kRequest);
        if (c.connected) {
            EXPECT_TRUE(connection.isConnected());
            ASSERT_TRUE(handler.waitForCommand());
            EXPECT_EQ(static_cast<HelloResponseCommand&>(*handler.commands[0]).text, greeting.text);
        } else {
            EXPECT_EQ(connection.getDescriptor(), SocketBase::kInvalidSocket);
            EXPECT_FALSE(connection.isConnected());
            EXPECT_NE(connection.getLastError(), "");
        }
        connection.close();
    }
}

TEST_F(ProxyConnect, CredentialsAlreadyThereAreSentAtOnce) {
    CommunicationSocket::setPassword("dXNlcjpwdw==");
    CommunicationSocket::setAuthenticationValid(true);
    FakeProxy proxy({k407, "HTTP/1.1 200 OK\r\n\r\n"});
    CommunicationSocket connection;
    EXPECT_TRUE(connectThrough(proxy, connection));
    EXPECT_EQ(proxy.requests(), (std::vector<std::string>{kAuthorized, kAuthorized}));
    EXPECT_FALSE(CommunicationSocket::m_authenticationValid);
    EXPECT_FALSE(CommunicationSocket::m_authenticationRequired) << "no need to ask";
}

TEST_F(ProxyConnect, A407WaitsForTheProgramsCredentials) {
    const struct {
        const char* what;
        std::string password;  // what the program offers; empty: it offers nothing usable
        bool connected;
    } cases[] = {
        {"credentials offered later", "dXNlcjpwdw==", true},
        {"program says valid but leaves the password empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        FakeProxy proxy({k407, "HTTP/1.0 200 Connection established\r\n\r\n"});
        std::thread program([&] {
            while (!CommunicationSocket::m_authenticationRequired) std::this_thread::sleep_for(1ms);
            CommunicationSocket::setPassword(c.password);
            CommunicationSocket::setAuthenticationValid(true);
        });
        CommunicationSocket connection;
        EXPECT_EQ(connectThrough(proxy, connection), c.connected);
        program.join();
        EXPECT_FALSE(CommunicationSocket::m_authenticationValid);
        const std::vector<std::string> requests = proxy.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0], kRequest);
        if (c.connected) {
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1], kAuthorized);
        } else {
            EXPECT_EQ(requests.size(), 1u);
        }
        connection.close();
    }
}

TEST_F(ProxyConnect, TheWaitForCredentialsIsBoundedAndCancellable) {
    CommunicationSocket::setAuthenticationTimeout(300);
    {
        FakeProxy proxy({k407});
        CommunicationSocket connection;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(connectThrough(proxy, connection));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_TRUE(CommunicationSocket::m_authenticationRequired);
        EXPECT_NE(connection.getLastError(), "");
    }
    CommunicationSocket::setAuthenticationTimeout(60000);
    CommunicationSocket::m_authenticationRequired = false;
    FakeProxy proxy({k407});
    CommunicationSocket connection;
    std::thread canceller([&] {
        while (!CommunicationSocket::m_authenticationRequired) std::this_thread::sleep_for(1ms);
        connection.close();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connectThrough(proxy, connection));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    canceller.join();
}

// The target host and the credentials are written into the request: nothing in them may add
// lines to it.
TEST_F(ProxyConnect, LineBreaksCannotReachTheRequest) {
    FakeProxy proxy({"HTTP/1.0 200 Connection established\r\n\r\n"});
    CommunicationSocket connection;
    for (const std::u16string host : {u"a\r\nX-Injected: 1", u"a b", u""}) {
        EXPECT_FALSE(connection.connect(host, 80, u"127.0.0.1", proxy.port()));
        EXPECT_NE(connection.getLastError(), "");
    }
    CommunicationSocket::setPassword("x\r\nX-Injected: 1");
    EXPECT_FALSE(connection.connect(u"target.example", 4711, u"127.0.0.1", proxy.port()));
    CommunicationSocket::setPassword("");
    EXPECT_TRUE(connection.connect(u"target.example", 4711, u"127.0.0.1", proxy.port()));
    EXPECT_EQ(proxy.requests(), std::vector<std::string>{kRequest}) << "nothing was sent before";
}
