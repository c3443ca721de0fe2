#include "orvik/TestSocket.h"

#include <sys/socket.h>

#include "SocketIo.h"
#include "orvik/CommandFrame.h"
#include "orvik/DebugMessenger.h"

namespace Orvik {

TestSocket::TestSocket() = default;

TestSocket::~TestSocket() { close(); }

bool TestSocket::connect(const std::u16string& host, std::uint16_t port) {
    if (m_running.load()) return false;
    if (m_thread.joinable()) m_thread.join();
    closeDescriptor();
    const int fd = SocketIo::createTcpSocket();
    if (fd < 0) return false;
    setDescriptor(fd);
    sockaddr_in address{};
    fillAddr(host, port, address);
    if (address.sin_port == 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return false;
    }
    startThread();
    return true;
}

bool TestSocket::start(int socket, SocketDisconnectCallback<TestSocket>* callback, const sockaddr_in&) {
    if (m_running.load()) return false;
    if (m_thread.joinable()) m_thread.join();
    closeDescriptor();
    m_disconnectCallback = callback;
    setDescriptor(socket);
    startThread();
    return true;
}

void TestSocket::startThread() {
    m_running.store(true);
    m_threadStarted.store(true);
    m_thread = std::thread([this] { readFunction(); });
}

std::uint32_t TestSocket::readFunction() {
    m_receiveThreadId.store(std::this_thread::get_id());
    unsigned char block[1024];
    for (;;) {
        const ssize_t got = SocketIo::receive(getDescriptor(), block, sizeof block);
        if (got <= 0) break;
        CritSectLock lock(m_receiveLock);
        if (!getInputStream().write(block, static_cast<std::size_t>(got)) || !processBuffer()) {
            SocketIo::shutdownBoth(getDescriptor());
            break;
        }
    }
    m_running.store(false);
    if (m_disconnectCallback != nullptr) m_disconnectCallback->unregisterConnection(this);
    return 0;
}

bool TestSocket::processBuffer() {
    CommandStream& in = getInputStream();
    bool ok = true;
    for (;;) {
        const CommandFrame::Result frame = CommandFrame::read(in);
        if (frame.status == CommandFrame::Status::Incomplete) break;
        if (frame.status == CommandFrame::Status::Malformed) {
            DebugMessenger::getInstance().writeMessage(eLevelError, u"TestSocket: malformed frame: %S",
                                                       frame.error);
            in.clear();
            ok = false;
            break;
        }
        m_receivedFrames.fetch_add(1);
    }
    in.consume();
    return ok;
}

bool TestSocket::sendCommand(CommandStream& stream) {
    CritSectLock lock(m_sendLock);
    const int fd = getDescriptor();
    if (fd < 0) return false;
    return SocketIo::sendAll(fd, stream.data(), static_cast<std::size_t>(stream.getSize()));
}

bool TestSocket::close() {
    SocketIo::shutdownBoth(getDescriptor());
    const bool own = m_receiveThreadId.load() == std::this_thread::get_id();
    if (m_thread.joinable() && !own) m_thread.join();
    {
        CritSectLock receiveLock(m_receiveLock);
        CritSectLock sendLock(m_sendLock);
        closeDescriptor();
    }
    return !m_running.load();
}

}  // namespace Orvik
