/*
 * Runs the socket classes against each other over real loopback TCP connections. Several tests
 * build a Loopback, send from one end and check what the other end receives, together with the
 * error code passed by reference. The others build servers, clients and selects directly to check
 * non-blocking calls, failing constructors and the handler count. Delivery takes time even on
 * loopback, so a test that depends on waiting data polls with a deadline or blocks in a select
 * first.
 */
#include "orvik/SocketHandler.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "orvik/SocketClient.h"
#include "orvik/SocketSelect.h"
#include "orvik/SocketServer.h"

namespace {

// A listening server on a free loopback port, and the two ends of one connection.
struct Loopback {
    // Port 0 lets the system pick the port, so parallel test runs do not collide. As the first
    // member, the server exists before the constructor body asks for its port, and it is destroyed
    // last.
    SocketServer server{0, 16, BlockingSocket, "127.0.0.1"};
    std::unique_ptr<SocketClient> client;
    std::unique_ptr<SocketHandler> accepted;

    Loopback() {
        // The system completes the connect for a listening socket before Accept is called, so one
        // thread can do both in this order. The other way round, the blocking Accept would wait
        // for a client that never comes.
        client = std::make_unique<SocketClient>("127.0.0.1", server.getLocalPort());
        accepted.reset(server.Accept());
    }
};

// Waits until the socket has n bytes waiting, so a test of "what is waiting" is not a race.
void waitForBytes(const SocketHandler& h, std::size_t n) {
    // On timeout the function simply returns, and the caller's own expectation then fails instead
    // of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        int waiting = 0;
        ::ioctl(h.getDescriptor(), FIONREAD, &waiting);
        if (static_cast<std::size_t>(waiting) >= n || std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(SocketHandler, ReceiveLineReturnsWholeLinesAndTheRestAtClose) {
    Loopback l;
    ASSERT_NE(l.accepted, nullptr);
    EXPECT_TRUE(l.client->SendBytes("abc\r\nxyz"));
    int error = 0;
    EXPECT_EQ(l.accepted->ReceiveLine(error), "abc\r\n");
    // Destroying the client ends the stream, so the next call gives the unfinished "xyz" instead
    // of waiting for a newline. After that, an empty line with error still 0 marks an orderly
    // close.
    l.client.reset();
    EXPECT_EQ(l.accepted->ReceiveLine(error), "xyz");
    EXPECT_EQ(l.accepted->ReceiveLine(error), "");
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(l.accepted->SendLine("after close")) << "the first send to a closed peer still goes out";
}

TEST(SocketHandler, ReceiveBytesTakesEverythingWaiting) {
    Loopback l;
    int error = 0;
    EXPECT_EQ(l.accepted->ReceiveBytes(error), "") << "nothing waiting returns at once on a blocking socket";
    const std::string block(3000, 'q');
    EXPECT_TRUE(l.client->SendBytes(block));
    // ReceiveBytes takes only what has arrived, so without this wait it could return the first
    // part of the 3000 bytes.
    waitForBytes(*l.accepted, block.size());
    EXPECT_EQ(l.accepted->ReceiveBytes(error), block);
    EXPECT_TRUE(l.accepted->SendLine("pong"));
    EXPECT_EQ(l.client->ReceiveLine(error), "pong\n");
}

TEST(SocketHandler, NonBlockingServerAndReceiveDoNotWait) {
    SocketServer server(0, 4, NonBlockingSocket, "127.0.0.1");
    EXPECT_EQ(server.Accept(), nullptr);
    SocketClient client("127.0.0.1", server.getLocalPort());
    std::unique_ptr<SocketHandler> accepted;
    // The connection may not be ready to accept at the moment the client's constructor returns, so
    // Accept is retried until it gives a handler.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!accepted && std::chrono::steady_clock::now() < deadline) accepted.reset(server.Accept());
    ASSERT_NE(accepted, nullptr);
    SocketSelect nothing(&client, nullptr, NonBlockingSocket);
    EXPECT_FALSE(nothing.Readable(&client));
    // A non-blocking client side: nothing waiting gives an empty line and EWOULDBLOCK.
    ::fcntl(client.getDescriptor(), F_SETFL, ::fcntl(client.getDescriptor(), F_GETFL) | O_NONBLOCK);
    int error = 0;
    EXPECT_EQ(client.ReceiveLine(error), "");
    EXPECT_EQ(error, EWOULDBLOCK);
    // A partial line is kept, not dropped, when the rest has not come yet.
    EXPECT_TRUE(accepted->SendBytes("par"));
    // Blocks until "par" has arrived, so the ReceiveLine below cannot run too early. Nothing was
    // sent the other way, so the accepted end stays unreadable.
    SocketSelect some(&client, accepted.get(), BlockingSocket);
    EXPECT_TRUE(some.Readable(&client));
    EXPECT_FALSE(some.Readable(accepted.get()));
    // Cleared because the earlier call left EWOULDBLOCK here, which would make the check below
    // pass by itself.
    error = 0;
    EXPECT_EQ(client.ReceiveLine(error), "par");
    EXPECT_EQ(error, EWOULDBLOCK);
}

TEST(SocketHandler, SelectCountsAHandlerGivenTwiceOnce) {
    Loopback l;
    SocketSelect s(l.accepted.get(), l.accepted.get(), NonBlockingSocket);
    EXPECT_EQ(s.size(), 1);
    SocketSelect both(l.accepted.get(), l.client.get(), NonBlockingSocket);
    EXPECT_EQ(both.size(), 2);
}

TEST(SocketHandler, FailuresThrowAndLeaveNothingCounted) {
    const int before = SocketHandler::getHandlerCount();
    try {
        // The .invalid domain is reserved and never resolves. The client throws std::string and
        // the server const char*; a handler must name the exact type, since no conversion happens
        // between them.
        SocketClient c("no-such-host.invalid", 80);
        ADD_FAILURE() << "connected to a name that does not resolve";
    } catch (const std::string& e) {
        EXPECT_FALSE(e.empty());
    }
    EXPECT_EQ(SocketHandler::getHandlerCount(), before);
    int freePort = 0;
    {
        // The scope gives the port back at its end, so nothing listens there when the client tries
        // it.
        SocketServer s(0, 1, BlockingSocket, "127.0.0.1");
        freePort = s.getLocalPort();
    }
    EXPECT_THROW(SocketClient("127.0.0.1", freePort), std::string) << "refused";
    SocketServer taken(0, 1, BlockingSocket, "127.0.0.1");
    try {
        SocketServer again(taken.getLocalPort(), 1, BlockingSocket, "127.0.0.1");
        ADD_FAILURE() << "bound a port in use";
    } catch (const char* e) {
        EXPECT_STREQ(e, "INVALID_SOCKET");
    }
    // Only "taken" is alive here; the failed client and server must have given back whatever they
    // counted.
    EXPECT_EQ(SocketHandler::getHandlerCount(), before + 1);
    taken.Close();
    EXPECT_THROW(taken.Accept(), const char*);
}

// Copies share one socket: it stays open until the last copy goes, and Close ends it for all.
TEST(SocketHandler, CopiesShareTheSocketAndCloseWakesABlockedReceive) {
    Loopback l;
    const int before = SocketHandler::getHandlerCount();
    {
        auto copy = std::make_unique<SocketHandler>(*l.accepted);
        EXPECT_EQ(SocketHandler::getHandlerCount(), before + 1);
        EXPECT_EQ(copy->getDescriptor(), l.accepted->getDescriptor());
        l.accepted.reset();
        EXPECT_TRUE(copy->SendLine("still open"));
        int error = 0;
        EXPECT_EQ(l.client->ReceiveLine(error), "still open\n");
        SocketHandler assigned = *copy;
        // Assignment leaves the accepted socket and joins the client's. The self-assignment after
        // it must not release the socket it is about to keep.
        assigned = *l.client;
        assigned = assigned;
        EXPECT_EQ(assigned.getDescriptor(), l.client->getDescriptor());
    }
    // The copy and the assigned handler are gone again, and so is the accepted one that was
    // counted in "before", which leaves one less.
    EXPECT_EQ(SocketHandler::getHandlerCount(), before - 1);

    // Differs from the expected empty line, so the check proves that the receive returned. The
    // join must come before "got" is read.
    std::string got = "unset";
    std::thread reader([&] {
        int error = 0;
        got = l.client->ReceiveLine(error);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    l.client->Close();
    reader.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(got, "");
    EXPECT_FALSE(l.client->SendLine("x")) << "a closed socket reports its failure";
}
