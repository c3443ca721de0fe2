#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "orvik/CommandStream.h"
#include "orvik/CritSect.h"
#include "orvik/OrvikApi.h"
#include "orvik/SocketBase.h"
#include "orvik/SocketDisconnectCallback.h"

namespace Orvik {

// A connection that sends streams the caller framed itself and reads no commands: received frames
// are checked and passed over (counted), so a test can drive a peer with any bytes it likes. A
// malformed frame ends the connection like on a command connection.
class ORVIK_API TestSocket : public SocketBase {
public:
    TestSocket();
    virtual ~TestSocket();
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;

    bool connect(const std::u16string& host, std::uint16_t port);
    bool start(int socket, SocketDisconnectCallback<TestSocket>* callback, const sockaddr_in& peer);
    // Sends the stream's bytes from its start up to its size; true once all are out.
    bool sendCommand(CommandStream& stream);
    // Shuts the socket down, waits for the receive thread (unless called on it) and closes it.
    bool close();
    bool isConnected() const { return m_threadStarted.load(); }
    bool isRunning() const { return m_running.load(); }
    // Whole frames received so far.
    std::uint64_t getReceivedFrames() const { return m_receivedFrames.load(); }

private:
    void startThread();
    std::uint32_t readFunction();
    bool processBuffer();

    std::thread m_thread;  // owner's thread only
    std::atomic<std::thread::id> m_receiveThreadId{};
    std::atomic<bool> m_threadStarted{false};
    std::atomic<bool> m_running{false};
    std::atomic<std::uint64_t> m_receivedFrames{0};
    SocketDisconnectCallback<TestSocket>* m_disconnectCallback = nullptr;
    CritSect m_sendLock;
    CritSect m_receiveLock;  // input stream
};

}  // namespace Orvik
