#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "orvik/CommunicationSocket.h"
#include "orvik/ConnectHandler.h"
#include "orvik/CritSect.h"
#include "orvik/OrvikApi.h"
#include "orvik/SocketBase.h"
#include "orvik/SocketDisconnectCallback.h"

namespace Orvik {

// Accepts command connections on its own thread and hands each one, already receiving, to the
// connect handler. The server owns its connections: one that ended is freed by the next clean-up,
// and stop closes and frees every one that is left, so a handler must not use a connection after
// stop or after the connection's end was reported to it.
class ORVIK_API ServerSocket : public SocketDisconnectCallback<CommunicationSocket>, public SocketBase {
public:
    ServerSocket();
    // Stops first when still running.
    ~ServerSocket() override;
    ServerSocket(const ServerSocket&) = delete;
    ServerSocket& operator=(const ServerSocket&) = delete;

    // Listens on host:port (port 0: a free port, see getPort) and starts the accept thread.
    bool start(const std::u16string& host, std::uint16_t port);
    // Ends the accept thread, closes every connection and frees them.
    void stop();
    void registerConnectHandler(ConnectHandler<CommunicationSocket>* handler);
    void unregisterConnection(CommunicationSocket* connection) override;
    // Frees ended connections, except one whose receive thread is the caller.
    void cleanupFinishedConnections();

    std::uint16_t getPort() const;
    // Connections not yet freed.
    std::size_t getConnectionCount();

private:
    std::uint32_t serverThreadFunction();

    ConnectHandler<CommunicationSocket>* m_connectHandler = nullptr;  // m_serverLock
    CritSect m_serverLock;
    std::thread m_acceptThread;  // owner's thread only
    std::atomic<bool> m_stopRequested{false};
    std::set<CommunicationSocket*> m_liveConnections;      // m_serverLock
    std::set<CommunicationSocket*> m_finishedConnections;  // m_serverLock
    bool m_stopping = false;                               // m_serverLock
};

}  // namespace Orvik
