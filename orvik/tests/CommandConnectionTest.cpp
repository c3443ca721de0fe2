#include <arpa/inet.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvik/ClientSocket.h"
#include "orvik/CommandFrame.h"
#include "orvik/CommunicationSocket.h"
#include "orvik/ServerSocket.h"
#include "orvik/SocketClient.h"
#include "orvik/SocketServer.h"
#include "orvik/TestSocket.h"

using namespace Orvik;
using namespace std::chrono_literals;

namespace {

// Keeps what a connection hands its command handler, and lets the test wait for it.
class Recorder : public CommandHandler {
public:
    void handleCommand(SocketCommand* command) override {
        std::lock_guard<std::mutex> lock(m_lock);
        if (command == nullptr) {
            ++nulls;
        } else {
            if (nulls > 0) ++afterNull;
            commands.emplace_back(command);
        }
        m_changed.notify_all();
    }
    bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit = 10s) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, limit, ready);
    }
    bool waitForCommands(std::size_t n) {
        return waitFor([&] { return commands.size() >= n; });
    }
    bool waitForEnd() {
        return waitFor([&] { return nulls > 0; });
    }
    std::vector<std::string> names() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> out;
        for (const auto& c : commands) out.push_back(c->getCommandName());
        return out;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<SocketCommand>> commands;  // m_lock
    int nulls = 0;                                         // m_lock
    int afterNull = 0;                                     // m_lock
};

// Server side of one connection: records every command, answers HelloRequest with a
// HelloResponse of the same text, and closes the connection (from its own thread) on
// ExitConnection.
class ServerPeer : public Recorder {
public:
    explicit ServerPeer(CommunicationSocket* connection) : m_connection(connection) {}
    void handleCommand(SocketCommand* command) override {
        if (auto* hello = dynamic_cast<HelloRequestCommand*>(command)) {
            HelloResponseCommand answer;
            answer.text = hello->text;
            sent = m_connection->sendCommand(answer, scramble);
        }
        const bool exit = dynamic_cast<ExitConnectionCommand*>(command) != nullptr;
        Recorder::handleCommand(command);
        if (exit) m_connection->close();
    }
    std::atomic<bool> scramble{false};
    std::atomic<bool> sent{false};

private:
    CommunicationSocket* m_connection;
};

// A command server on a free loopback port whose connections each get a ServerPeer.
class Server : public ConnectHandler<CommunicationSocket> {
public:
    explicit Server(std::function<void(CommunicationSocket*)> setup = {}) : m_setup(std::move(setup)) {
        m_socket.registerConnectHandler(this);
        started = m_socket.start(u"127.0.0.1", 0);
    }
    ~Server() override { m_socket.stop(); }

    void onConnect(CommunicationSocket* connection) override {
        if (m_setup) m_setup(connection);
        auto peer = std::make_unique<ServerPeer>(connection);
        connection->registerCommandHandler(peer.get());
        std::lock_guard<std::mutex> lock(m_lock);
        m_peers.push_back(std::move(peer));
        m_connections.push_back(connection);
        m_accepted.notify_all();
    }
    // The peer of the n-th accepted connection, once it is there.
    ServerPeer* peer(std::size_t n) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_accepted.wait_for(lock, 10s, [&] { return m_peers.size() > n; })) return nullptr;
        return m_peers[n].get();
    }
    CommunicationSocket* connection(std::size_t n) { return peer(n) ? m_connections[n] : nullptr; }
    std::uint16_t port() const { return m_socket.getPort(); }
    ServerSocket& socket() { return m_socket; }

    bool started = false;

private:
    std::function<void(CommunicationSocket*)> m_setup;
    std::mutex m_lock;
    std::condition_variable m_accepted;
    std::vector<std::unique_ptr<ServerPeer>> m_peers;  // m_lock
    std::vector<CommunicationSocket*> m_connections;   // m_lock
    ServerSocket m_socket;                             // last: stops before the peers go
};

HelloRequestCommand hello(const std::u16string& text) {
    HelloRequestCommand c;
    c.text = text;
    return c;
}

std::string frameBytes(const SocketCommand& c) {
    CommandStream s = CommandFrame::write(c);
    return std::string(reinterpret_cast<const char*>(s.data()), s.getSize());
}

std::string rawFrame(std::uint64_t length, std::uint32_t id, const std::string& body) {
    std::string out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>(length >> (8 * i));
    for (int i = 0; i < 4; ++i) out += static_cast<char>(id >> (8 * i));
    return out + body;
}

template <class F>
std::chrono::steady_clock::duration timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::steady_clock::now() - start;
}

}  // namespace

TEST(CommandConnection, ServerAndClientExchangeCommandsBothWays) {
    Server server;
    ASSERT_TRUE(server.started);
    Recorder client;
    CommunicationSocket connection;
    connection.registerCommandHandler(&client);
    ASSERT_TRUE(connection.connect(u"127.0.0.1", server.port()));
    EXPECT_TRUE(connection.isConnected());
    EXPECT_TRUE(connection.sendCommand(hello(u"gr\u00fc\u00df dich")));
    StatusReportCommand status;
    status.value4 = 1ull << 60;
    EXPECT_TRUE(connection.sendCommand(status));

    ServerPeer* peer = server.peer(0);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(peer->waitForCommands(2));
    EXPECT_EQ(peer->names(), (std::vector<std::string>{"HelloRequest", "StatusReport"}));
    EXPECT_EQ(peer->commands[0]->peerAddress, u"127.0.0.1");
    EXPECT_EQ(static_cast<StatusReportCommand&>(*peer->commands[1]).value4, 1ull << 60);
    EXPECT_EQ(server.connection(0)->getAddressString(), u"127.0.0.1");

    ASSERT_TRUE(client.waitForCommands(1));
    auto& answer = static_cast<HelloResponseCommand&>(*client.commands[0]);
    EXPECT_EQ(answer.text, u"gr\u00fc\u00df dich");
    EXPECT_EQ(answer.peerAddress, u"") << "a connection opened by connect has no peer text";
    EXPECT_TRUE(peer->sent);
    EXPECT_TRUE(connection.close());
    EXPECT_FALSE(connection.sendCommand(status)) << "send after close";
}

// The server ends the connection from inside its command handler: no deadlock, and the client's
// handler hears of the end once, after the last command.
TEST(CommandConnection, PeerCloseGivesExactlyOneNullAfterTheLastCommand) {
    Server server;
    Recorder client;
    CommunicationSocket connection;
    connection.registerCommandHandler(&client);
    ASSERT_TRUE(connection.connect(u"127.0.0.1", server.port()));
    EXPECT_TRUE(connection.sendCommand(hello(u"last")));
    EXPECT_TRUE(connection.sendCommand(ExitConnectionCommand()));
    ASSERT_TRUE(client.waitForEnd());
    std::this_thread::sleep_for(50ms);
    std::lock_guard<std::mutex> lock(client.m_lock);
    EXPECT_EQ(client.nulls, 1);
    EXPECT_EQ(client.afterNull, 0);
    ASSERT_EQ(client.commands.size(), 1u);
    EXPECT_EQ(client.commands[0]->getCommandName(), std::string("HelloResponse"));
    EXPECT_FALSE(connection.isRunning());
    EXPECT_EQ(connection.getLastError(), "") << "an orderly close is no error";
}

// An adopted connection tells its disconnect callback once; the server frees ended connections.
TEST(CommandConnection, DisconnectCallbackRunsOnceAndTheServerFreesEndedConnections) {
    struct Callback : SocketDisconnectCallback<CommunicationSocket> {
        void unregisterConnection(CommunicationSocket*) override { ++calls; }
        std::atomic<int> calls{0};
    } callback;
    SocketServer listener(0, 1, BlockingSocket, "127.0.0.1");
    auto client = std::make_unique<SocketClient>("127.0.0.1", listener.getLocalPort());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept(listener.getDescriptor(), reinterpret_cast<sockaddr*>(&peer), &length);
    ASSERT_GE(fd, 0);
    {
        Recorder handler;
        CommunicationSocket adopted;
        adopted.registerCommandHandler(&handler);
        ASSERT_TRUE(adopted.start(fd, &callback, peer));
        EXPECT_TRUE(client->SendBytes(frameBytes(hello(u"x"))));
        ASSERT_TRUE(handler.waitForCommands(1));
        client.reset();
        ASSERT_TRUE(handler.waitForEnd());
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (callback.calls == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(adopted.close()) << "the receive thread has ended";
        std::lock_guard<std::mutex> lock(handler.m_lock);
        EXPECT_EQ(handler.nulls, 1);
    }
    EXPECT_EQ(callback.calls, 1);

    Server server;
    for (int i = 0; i < 3; ++i) {
        CommunicationSocket c;
        ASSERT_TRUE(c.connect(u"127.0.0.1", server.port()));
        ASSERT_NE(server.peer(static_cast<std::size_t>(i)), nullptr);
        c.close();
        ASSERT_TRUE(server.peer(static_cast<std::size_t>(i))->waitForEnd());
    }
    // Each end frees the connections that ended before it; the last one goes at the next clean-up.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server.socket().getConnectionCount() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_LE(server.socket().getConnectionCount(), 1u);
    server.socket().cleanupFinishedConnections();
    EXPECT_EQ(server.socket().getConnectionCount(), 0u);
}

TEST(CommandConnection, WithoutAHandlerCommandsQueueOldestFirst) {
    Server server;
    CommunicationSocket connection;
    ASSERT_TRUE(connection.connect(u"127.0.0.1", server.port()));
    EXPECT_FALSE(connection.hasCommand());
    EXPECT_EQ(connection.getCommand(), nullptr);
    for (const char16_t* text : {u"a", u"b", u"c"}) EXPECT_TRUE(connection.sendCommand(hello(text)));
    ServerPeer* peer = server.peer(0);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(peer->waitForCommands(3));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<std::u16string> texts;
    while (texts.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::unique_ptr<SocketCommand> c(connection.getCommand());
        if (!c) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        texts.push_back(static_cast<HelloResponseCommand&>(*c).text);
    }
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_FALSE(connection.hasCommand());
}

TEST(CommandConnection, StopAndCloseReturnPromptlyWhileReceivesBlock) {
    auto server = std::make_unique<Server>();
    CommunicationSocket idle;
    Recorder handler;
    idle.registerCommandHandler(&handler);
    ASSERT_TRUE(idle.connect(u"127.0.0.1", server->port()));
    ASSERT_NE(server->peer(0), nullptr);
    CommunicationSocket other;
    ASSERT_TRUE(other.connect(u"127.0.0.1", server->port()));
    ASSERT_NE(server->peer(1), nullptr);
    EXPECT_LT(timed([&] { server->socket().stop(); }), 1s);
    EXPECT_EQ(server->socket().getConnectionCount(), 0u) << "stop frees every connection";
    ASSERT_TRUE(handler.waitForEnd()) << "the server's stop closed the connection";
    EXPECT_LT(timed([&] { EXPECT_TRUE(other.close()); }), 1s);

    // A client closing while its own receive is blocked, with the peer still there.
    Server live;
    CommunicationSocket waiting;
    ASSERT_TRUE(waiting.connect(u"127.0.0.1", live.port()));
    ASSERT_NE(live.peer(0), nullptr);
    EXPECT_LT(timed([&] { EXPECT_TRUE(waiting.close()); }), 1s);
    EXPECT_FALSE(waiting.isRunning());
    ServerSocket never;
    never.stop();
    EXPECT_EQ(never.getConnectionCount(), 0u);
}

TEST(CommandConnection, TwentyClientsSendAThousandCommandsEach) {
    constexpr int kClients = 20;
    constexpr std::uint32_t kCommands = 1000;
    Server server;
    std::vector<std::thread> senders;
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<CommunicationSocket>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<CommunicationSocket>());
        ASSERT_TRUE(clients.back()->connect(u"127.0.0.1", server.port()));
    }
    for (int i = 0; i < kClients; ++i) {
        senders.emplace_back([&, i] {
            StatusReportCommand c;
            c.value1 = static_cast<std::uint32_t>(i);
            for (std::uint32_t n = 0; n < kCommands; ++n) {
                c.value2 = n;
                if (!clients[static_cast<std::size_t>(i)]->sendCommand(c)) ++failures;
            }
        });
    }
    for (auto& t : senders) t.join();
    EXPECT_EQ(failures, 0);
    std::vector<bool> seen(kClients, false);
    for (std::size_t p = 0; p < kClients; ++p) {
        ServerPeer* peer = server.peer(p);
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(peer->waitForCommands(kCommands)) << "connection " << p;
        std::lock_guard<std::mutex> lock(peer->m_lock);
        ASSERT_EQ(peer->commands.size(), kCommands);
        const auto client = static_cast<StatusReportCommand&>(*peer->commands[0]).value1;
        ASSERT_LT(client, static_cast<std::uint32_t>(kClients));
        EXPECT_FALSE(seen[client]);
        seen[client] = true;
        for (std::uint32_t n = 0; n < kCommands; ++n) {
            const auto& c = static_cast<StatusReportCommand&>(*peer->commands[n]);
            ASSERT_EQ(c.value1, client);
            ASSERT_EQ(c.value2, n) << "commands of one client arrive in order";
        }
    }
}

// Both ends set a key stream from seeds with the same low two bits before the first frame.
TEST(CommandConnection, KeyStreamsOfMatchingSeedsReadEachOther) {
    const unsigned char serverSeed[] = {0x06};
    const struct {
        const char* what;
        unsigned char clientSeed;
        bool scramble;
        bool readable;
    } cases[] = {
        {"same low bits, scrambled", 0xF2, true, true},
        {"same seed, scrambled", 0x06, true, true},
        {"not scrambled while the peer unscrambles", 0x06, false, false},
        {"other low bits", 0x05, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Server server([&](CommunicationSocket* s) { s->initEncryption(serverSeed); });
        Recorder client;
        CommunicationSocket connection;
        connection.registerCommandHandler(&client);
        connection.initEncryption(&c.clientSeed);
        ASSERT_TRUE(connection.connect(u"127.0.0.1", server.port()));
        ServerPeer* peer = server.peer(0);
        ASSERT_NE(peer, nullptr);
        peer->scramble = true;
        const std::u16string text(300, u'k');  // longer than one receive block
        for (int i = 0; i < 3; ++i) {
            // Garbage makes the peer hang up, so later sends may fail.
            const bool sent = connection.sendCommand(hello(text), c.scramble);
            if (c.readable) {
                EXPECT_TRUE(sent);
            }
        }
        if (c.readable) {
            ASSERT_TRUE(peer->waitForCommands(3));
            ASSERT_TRUE(client.waitForCommands(3));
            for (const auto& answer : client.commands) {
                EXPECT_EQ(static_cast<HelloResponseCommand&>(*answer).text, text);
            }
        } else {
            // The peer sees garbage: it refuses it and ends the connection, or skips it.
            peer->waitFor([&] { return peer->nulls > 0; }, 2s);
            std::lock_guard<std::mutex> lock(peer->m_lock);
            for (const auto& got : peer->commands) {
                auto* h = dynamic_cast<HelloRequestCommand*>(got.get());
                EXPECT_FALSE(h && h->text == text);
            }
        }
    }
}

// Bytes a careless or hostile peer might send: the connection ends with a clear error, never
// a crash, and nothing half-read is handed on.
TEST(CommandConnection, MalformedFramesEndTheConnection) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"length below the header", rawFrame(4, 5, "")},
        {"length beyond the largest frame", rawFrame(CommandFrame::kMaxFrameSize + 1, 30, "hi")},
        {"length of all bits", std::string(8, '\xFF')},
        {"text without its zero byte", rawFrame(14, 30, "hi")},
        {"value cut short", rawFrame(16, 7, std::string(4, '\x01'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        SocketClient raw("127.0.0.1", server.port());
        ServerPeer* peer = server.peer(0);
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(raw.SendBytes(frameBytes(hello(u"before")) + c.bytes + frameBytes(hello(u"after"))));
        ASSERT_TRUE(peer->waitForEnd());
        EXPECT_EQ(peer->names(), std::vector<std::string>{"HelloRequest"});
        EXPECT_NE(server.connection(0)->getLastError().find("malformed frame"), std::string::npos)
            << server.connection(0)->getLastError();
        // The server closed its end: the raw peer reads the answer to "before", then the end.
        int error = 0;
        std::string rest;
        for (std::string piece; !(piece = raw.ReceiveLine(error)).empty();) rest += piece;
        EXPECT_EQ(rest, frameBytes([] {
                      HelloResponseCommand r;
                      r.text = u"before";
                      return r;
                  }()));
    }
}

TEST(CommandConnection, PeerVanishingMidFrameHandsNothingOn) {
    const std::string frame = frameBytes(hello(u"never whole"));
    for (std::size_t cut : {std::size_t{3}, std::size_t{8}, std::size_t{12}, frame.size() - 1}) {
        SCOPED_TRACE(cut);
        Server server;
        SocketClient raw("127.0.0.1", server.port());
        ServerPeer* peer = server.peer(0);
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(raw.SendBytes(frame.substr(0, cut)));
        raw.Close();
        ASSERT_TRUE(peer->waitForEnd());
        std::lock_guard<std::mutex> lock(peer->m_lock);
        EXPECT_TRUE(peer->commands.empty());
        EXPECT_EQ(peer->nulls, 1);
    }
}

TEST(CommandConnection, TestSocketSendsFramesItBuiltItself) {
    Server server;
    TestSocket test;
    ASSERT_TRUE(test.connect(u"127.0.0.1", server.port()));
    CommandStream stream = CommandFrame::write(hello(u"raw"));
    EXPECT_TRUE(test.sendCommand(stream));
    ServerPeer* peer = server.peer(0);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(peer->waitForCommands(1));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (test.getReceivedFrames() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(test.getReceivedFrames(), 1u) << "the answer frame";
    EXPECT_TRUE(test.close());
    EXPECT_FALSE(test.sendCommand(stream));
    EXPECT_FALSE(test.isRunning());
}

TEST(CommandConnection, ConnectFailuresAreReported) {
    int freePort = 0;
    {
        SocketServer s(0, 1, BlockingSocket, "127.0.0.1");
        freePort = s.getLocalPort();
    }
    CommunicationSocket refused;
    EXPECT_FALSE(refused.connect(u"127.0.0.1", static_cast<std::uint16_t>(freePort)));
    EXPECT_NE(refused.getLastError(), "");
    EXPECT_FALSE(refused.isConnected());
    CommunicationSocket unresolved;
    EXPECT_FALSE(unresolved.connect(u"no-such-host.invalid", 80));
    ServerSocket server;
    EXPECT_FALSE(server.start(u"no-such-host.invalid", 0));
    ServerSocket first;
    ASSERT_TRUE(first.start(u"127.0.0.1", 0));
    ServerSocket second;
    EXPECT_FALSE(second.start(u"127.0.0.1", first.getPort())) << "port in use";
    first.stop();
}

// A plain client socket starts no thread: the caller sends frames through the base's send.
TEST(CommandConnection, ClientSocketSendsFramesAndItsCopyKeepsTheConnection) {
    Server server;
    auto client = std::make_unique<ClientSocket>();
    EXPECT_FALSE(client->connect(u"127.0.0.1", 70000)) << "no such port";
    ASSERT_TRUE(client->connect(u"127.0.0.1", server.port()));
    const std::string first = frameBytes(hello(u"one"));
    EXPECT_EQ(client->send(first.data(), first.size()), static_cast<std::int32_t>(first.size()));
    ClientSocket copy(*client);
    client->disconnect();
    EXPECT_EQ(client->send(first.data(), first.size()), 0) << "no socket after disconnect";
    client.reset();
    const std::string second = frameBytes(hello(u"two"));
    EXPECT_EQ(copy.send(second.data(), second.size()), static_cast<std::int32_t>(second.size()));
    ServerPeer* peer = server.peer(0);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(peer->waitForCommands(2));
    {
        std::lock_guard<std::mutex> lock(peer->m_lock);
        EXPECT_EQ(peer->nulls, 0) << "the copy still holds the connection";
    }
    copy.disconnect();
    ASSERT_TRUE(peer->waitForEnd());
}

TEST(CommandConnection, ClosingFromItsOwnHandlerDoesNotDeadlock) {
    Server server;
    CommunicationSocket connection;
    struct Closer : Recorder {
        CommunicationSocket* connection = nullptr;
        std::atomic<bool> closedRunning{false};
        void handleCommand(SocketCommand* command) override {
            if (command != nullptr) closedRunning = !connection->close();
            Recorder::handleCommand(command);
        }
    } closer;
    closer.connection = &connection;
    connection.registerCommandHandler(&closer);
    ASSERT_TRUE(connection.connect(u"127.0.0.1", server.port()));
    EXPECT_TRUE(connection.sendCommand(hello(u"a")));
    // The answer to the first may have closed the connection already: this send may fail.
    connection.sendCommand(hello(u"b"));
    ASSERT_TRUE(closer.waitForEnd());
    EXPECT_TRUE(closer.closedRunning) << "from its own thread, close cannot wait for that thread";
    std::lock_guard<std::mutex> lock(closer.m_lock);
    EXPECT_EQ(closer.nulls, 1);
    EXPECT_EQ(closer.commands.size(), 1u) << "nothing is handed on after the close";
}
