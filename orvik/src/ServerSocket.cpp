#include "orvik/ServerSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "orvik/DebugMessenger.h"

#include "SocketIo.h"

namespace Orvik {

ServerSocket::ServerSocket() = default;

ServerSocket::~ServerSocket() { stop(); }

bool ServerSocket::start(const std::u16string& host, std::uint16_t port) {
    if (m_acceptThread.joinable()) return false;
    const int fd = SocketIo::createTcpSocket();
    if (fd < 0) return false;
    setDescriptor(fd);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    fillAddr(host, port, address);
    // fillAddr leaves port 0 for a name that does not resolve; a wanted port 0 is fine.
    const bool resolved = address.sin_addr.s_addr != 0 || address.sin_port != 0;
    if (!resolved || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closeDescriptor();
        return false;
    }
    if (::listen(fd, 256) != 0) {
        closeDescriptor();
        return false;
    }
    {
        CritSectLock lock(m_serverLock);
        m_stopping = false;
    }
    m_stopRequested.store(false);
    m_acceptThread = std::thread([this] { serverThreadFunction(); });
    return true;
}

std::uint16_t ServerSocket::getPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(getDescriptor(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

void ServerSocket::registerConnectHandler(ConnectHandler<CommunicationSocket>* handler) {
    CritSectLock lock(m_serverLock);
    m_connectHandler = handler;
}

std::uint32_t ServerSocket::serverThreadFunction() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(getDescriptor(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED) continue;
            if (m_stopRequested.load()) break;
            DebugMessenger::getInstance().writeMessage(eLevelError, u"ServerSocket: accept: %S",
                                                       std::string(std::strerror(error)));
            // Out of descriptors or memory passes; anything else ends the server.
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            break;
        }
        // The connection's receive lock is held until the handler has seen it, so that what the
        // handler sets up (its command handler) is in place before the first command is read.
        CritSectLock serverLock(m_serverLock);
        auto* connection = new CommunicationSocket();
        CritSectLock receiveLock(connection->m_receiveLock);
        m_liveConnections.insert(connection);
        connection->start(fd, this, peer);
        if (m_connectHandler != nullptr) m_connectHandler->onConnect(connection);
    }
    return 0;
}

void ServerSocket::unregisterConnection(CommunicationSocket* connection) {
    CritSectLock lock(m_serverLock);
    m_liveConnections.erase(connection);
    m_finishedConnections.insert(connection);
    if (!m_stopping) cleanupFinishedConnections();
}

void ServerSocket::cleanupFinishedConnections() {
    CritSectLock lock(m_serverLock);
    for (auto it = m_finishedConnections.begin(); it != m_finishedConnections.end();) {
        CommunicationSocket* connection = *it;
        if (connection->ownThread()) {
            ++it;
            continue;
        }
        // Its receive thread has nothing left to do after unregisterConnection: the join is short.
        connection->joinThread();
        delete connection;
        it = m_finishedConnections.erase(it);
    }
}

std::size_t ServerSocket::getConnectionCount() {
    CritSectLock lock(m_serverLock);
    return m_liveConnections.size() + m_finishedConnections.size();
}

void ServerSocket::stop() {
    if (m_acceptThread.joinable()) {
        m_stopRequested.store(true);
        SocketIo::shutdownBoth(getDescriptor());
        m_acceptThread.join();
    }
    closeDescriptor();
    std::vector<CommunicationSocket*> live;
    {
        CritSectLock lock(m_serverLock);
        m_stopping = true;
        live.assign(m_liveConnections.begin(), m_liveConnections.end());
    }
    // Nothing frees connections while stopping, so these pointers stay good.
    for (CommunicationSocket* connection : live) connection->close();
    for (CommunicationSocket* connection : live) connection->joinThread();
    {
        CritSectLock lock(m_serverLock);
        m_stopping = false;
        cleanupFinishedConnections();
    }
}

}  // namespace Orvik
