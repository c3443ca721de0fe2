#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "orvik/RemotePipe.h"

namespace {

using namespace std::chrono_literals;

// What the data callbacks received; the callbacks have no context argument, so one store serves
// the test that runs.
struct Received {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> messages;  // guarded by lock
    bool closeFromCallback = false;     // guarded by lock
    bool closeResult = true;            // guarded by lock

    void add(RemotePipe* pipe, const unsigned char* data, unsigned int length) {
        std::unique_lock<std::mutex> hold(lock);
        messages.emplace_back(reinterpret_cast<const char*>(data), length);
        if (closeFromCallback) closeResult = pipe->close();
        changed.notify_all();
    }
    // Waits until the messages hold total bytes; gives them.
    std::vector<std::string> waitForBytes(std::size_t total) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, 5s, [&] {
            std::size_t n = 0;
            for (const auto& m : messages) n += m.size();
            return n >= total;
        });
        return messages;
    }
};
Received g_received;

void onData(RemotePipe* pipe, unsigned char* data, unsigned int length, int flag) {
    EXPECT_EQ(flag, 0);
    g_received.add(pipe, data, length);
}

class RemotePipeTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        m_env = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", at());
        const std::lock_guard<std::mutex> hold(g_received.lock);
        g_received.messages.clear();
        g_received.closeFromCallback = false;
        g_received.closeResult = true;
    }
    void TearDown() override {
        m_env.reset();
        TempTree::TearDown();
    }
    std::unique_ptr<ScopedEnv> m_env;
};

bool sendAndClose(const char16_t* name, const std::string& bytes) {
    RemotePipe client;
    if (!client.init(name, nullptr, nullptr, 16, false)) return false;
    const bool written = client.write(bytes.data(), bytes.size()) == 1;
    return client.close() && written;
}

TEST_F(RemotePipeTest, EachClientDeliversItsBytesAndTheServerWaitsForTheNext) {
    RemotePipe server;
    ASSERT_TRUE(server.init(u"viewer", onData, nullptr, 64, true));
    EXPECT_TRUE(server.isConnected());
    EXPECT_EQ(server.pipeName(), u"\\\\.\\pipe\\viewer");
    struct stat st {};
    ASSERT_EQ(stat(RemotePipe::socketPath(u"viewer").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "the runtime folder and socket are the user's own";

    ASSERT_TRUE(sendAndClose(u"viewer", "abc"));
    EXPECT_EQ(g_received.waitForBytes(3), std::vector<std::string>{"abc"});
    ASSERT_TRUE(sendAndClose(u"viewer", "next"));
    EXPECT_EQ(g_received.waitForBytes(7), (std::vector<std::string>{"abc", "next"}));
    EXPECT_EQ(server.write("x", 1), 0) << "the server end only receives";
    EXPECT_TRUE(server.close());
    EXPECT_FALSE(server.isConnected());
    EXPECT_FALSE(server.close());
    EXPECT_FALSE(sendAndClose(u"viewer", "late"));
}

TEST_F(RemotePipeTest, ALongMessageArrivesInPiecesOfTheBufferSize) {
    RemotePipe server;
    ASSERT_TRUE(server.init(u"long", onData, nullptr, 16, true));
    std::string message;
    for (int i = 0; i < 1000; ++i) message.push_back(static_cast<char>('a' + i % 26));
    ASSERT_TRUE(sendAndClose(u"long", message));
    const std::vector<std::string> pieces = g_received.waitForBytes(message.size());
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const auto& p : pieces) {
        EXPECT_LE(p.size(), 16u);
        joined += p;
    }
    EXPECT_EQ(joined, message);
}

TEST_F(RemotePipeTest, CloseOfAWaitingServerIsPrompt) {
    RemotePipe server;
    ASSERT_TRUE(server.init(u"idle", onData, nullptr, 8, true));
    RemotePipe connectedIdle;
    std::this_thread::sleep_for(50ms);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(server.close());
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);

    // Also while a client is connected and silent.
    ASSERT_TRUE(server.init(u"idle", onData, nullptr, 8, true));
    ASSERT_TRUE(connectedIdle.init(u"idle", nullptr, nullptr, 8, false));
    std::this_thread::sleep_for(50ms);
    const auto again = std::chrono::steady_clock::now();
    EXPECT_TRUE(server.close());
    EXPECT_LT(std::chrono::steady_clock::now() - again, 1s);
}

TEST_F(RemotePipeTest, RefusesBadNamesSizesAndMisuse) {
    const std::u16string longName(200, u'n');
    for (const char16_t* name : {u"", u"a/b", u"..", u"x..y", u".", longName.c_str()}) {
        RemotePipe pipe;
        EXPECT_FALSE(pipe.init(name, onData, nullptr, 8, true)) << Orvik::toUtf8(name);
        EXPECT_EQ(RemotePipe::socketPath(name), "") << Orvik::toUtf8(name);
    }
    RemotePipe server;
    EXPECT_FALSE(server.init(u"p", onData, nullptr, 0, true));
    ASSERT_TRUE(server.init(u"p", onData, nullptr, 8, true));
    EXPECT_FALSE(server.init(u"q", onData, nullptr, 8, true)) << "already running";
    RemotePipe rival;
    EXPECT_FALSE(rival.init(u"p", onData, nullptr, 8, true)) << "the name is taken";

    RemotePipe never;
    EXPECT_EQ(never.write("abc", 3), 0);
    EXPECT_FALSE(never.close());
    EXPECT_FALSE(never.init(u"nobody-listens", nullptr, nullptr, 8, false));

    // A socket left over by a server that is gone does not block the name.
    EXPECT_TRUE(server.close());
    const std::string stale = RemotePipe::socketPath(u"p");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, stale.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(fd);
    EXPECT_TRUE(rival.init(u"p", onData, nullptr, 8, true));
}

TEST_F(RemotePipeTest, CloseFromItsOwnCallbackIsRefused) {
    RemotePipe server;
    ASSERT_TRUE(server.init(u"self", onData, nullptr, 8, true));
    {
        const std::lock_guard<std::mutex> hold(g_received.lock);
        g_received.closeFromCallback = true;
    }
    ASSERT_TRUE(sendAndClose(u"self", "x"));
    g_received.waitForBytes(1);
    const std::lock_guard<std::mutex> hold(g_received.lock);
    EXPECT_FALSE(g_received.closeResult);
    EXPECT_TRUE(server.isConnected());
}

Received g_flat;
void onFlat(RemotePipe* pipe, unsigned char* data, unsigned int length, int) {
    g_flat.add(pipe, data, length);
}

TEST_F(RemotePipeTest, FlatFunctionsForwardToTheRegisteredCallback) {
    {
        const std::lock_guard<std::mutex> hold(g_flat.lock);
        g_flat.messages.clear();
    }
    registerPipeCallback({onFlat, nullptr});
    RemotePipe* server = createNamedPipe();
    RemotePipe* client = createNamedPipe();
    EXPECT_FALSE(openNamedPipe(server, u"flat", 0, true));
    ASSERT_TRUE(openNamedPipe(server, u"flat", 32, true));
    EXPECT_FALSE(writeNamedPipe(client, "abc", 3)) << "never opened";
    EXPECT_FALSE(closeNamedPipe(client));
    ASSERT_TRUE(openNamedPipe(client, u"flat", 32, false));
    const std::string hundred(100, 'h');
    EXPECT_TRUE(writeNamedPipe(client, hundred.data(), 100));
    std::string joined;
    for (const auto& m : g_flat.waitForBytes(100)) joined += m;
    EXPECT_EQ(joined, hundred);
    EXPECT_TRUE(closeNamedPipe(client));
    EXPECT_TRUE(closeNamedPipe(server));
    releaseNamedPipe(client);
    releaseNamedPipe(server);
    releaseNamedPipe(nullptr);
    registerPipeCallback({nullptr, nullptr});
}

TEST_F(RemotePipeTest, AClientOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a client under another user";
    RemotePipe server;
    ASSERT_TRUE(server.init(u"guarded", onData, nullptr, 64, true));
    // A second name for the socket that the other user may reach, so that only the server's own
    // check of the peer stands in the way.
    const std::string link = at("open-door");
    ASSERT_EQ(::link(RemotePipe::socketPath(u"guarded").c_str(), link.c_str()), 0);
    ASSERT_EQ(chmod(link.c_str(), 0777), 0);
    chmod(at().c_str(), 0755);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, link.c_str(), sizeof(addr.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(3);
        // The server may have refused and closed already: no SIGPIPE for the write.
        const ssize_t n = send(fd, "evil", 4, MSG_NOSIGNAL);
        (void)n;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user's client could not even connect";

    ASSERT_TRUE(sendAndClose(u"guarded", "good"));
    EXPECT_EQ(g_received.waitForBytes(4), std::vector<std::string>{"good"});
}

}  // namespace
