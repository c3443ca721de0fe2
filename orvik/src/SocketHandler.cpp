#include "orvik/SocketHandler.h"

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>

#include "SocketIo.h"

using namespace Orvik;

std::atomic<int> SocketHandler::nofSockets_{0};

// There is no socket library to start on this platform: only the count of live handlers remains.
void SocketHandler::Start() { nofSockets_.fetch_add(1); }

void SocketHandler::End() {}

SocketHandler::SocketHandler() {
    const int fd = SocketIo::createTcpSocket();
    if (fd < 0) throw "INVALID_SOCKET";
    Start();
    m_shared = new Shared{{fd}, {1}, {false}};
}

SocketHandler::SocketHandler(int descriptor) {
    Start();
    m_shared = new Shared{{descriptor}, {1}, {false}};
}

SocketHandler::SocketHandler(const SocketHandler& other) : m_shared(other.m_shared) {
    Start();
    m_shared->references.fetch_add(1);
}

SocketHandler& SocketHandler::operator=(const SocketHandler& other) {
    if (m_shared != other.m_shared) {
        other.m_shared->references.fetch_add(1);
        releaseShared();
        m_shared = other.m_shared;
    }
    return *this;
}

SocketHandler::~SocketHandler() {
    releaseShared();
    if (nofSockets_.fetch_sub(1) == 1) End();
}

void SocketHandler::releaseShared() {
    if (m_shared->references.fetch_sub(1) == 1) {
        SocketIo::closeSocket(m_shared->descriptor.exchange(SocketIo::kNoSocket));
        delete m_shared;
    }
    m_shared = nullptr;
}

// The descriptor itself stays until the last copy goes: closing it here, while another thread may
// still be inside a call on it, could hand that call a socket opened meanwhile under the number.
void SocketHandler::Close() {
    m_shared->closed.store(true);
    SocketIo::shutdownBoth(m_shared->descriptor.load());
}

int SocketHandler::getDescriptor() const { return m_shared->descriptor.load(); }

std::uint16_t SocketHandler::getLocalPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(getDescriptor(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

bool SocketHandler::SendBytes(const std::string& bytes) {
    return !m_shared->closed.load() && SocketIo::sendAll(getDescriptor(), bytes.data(), bytes.size());
}

bool SocketHandler::SendLine(std::string line) {
    line += '\n';
    return SendBytes(line);
}

std::string SocketHandler::ReceiveBytes(int& error) {
    std::string result;
    const int fd = getDescriptor();
    char buffer[1024];
    for (;;) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) return result;
        const std::size_t want =
            waiting < static_cast<int>(sizeof buffer) ? static_cast<std::size_t>(waiting) : sizeof buffer;
        const ssize_t got = SocketIo::receive(fd, buffer, want);
        if (got < 0) error = errno;
        if (got <= 0) return result;
        result.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string SocketHandler::ReceiveLine(int& error) {
    std::string line;
    const int fd = getDescriptor();
    for (;;) {
        char c = 0;
        const ssize_t got = SocketIo::receive(fd, &c, 1);
        if (got == 0) return line;
        if (got < 0) {
            error = errno;
            return line;
        }
        line += c;
        if (c == '\n') return line;
    }
}
