#include "orvik/SocketServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "SocketIo.h"

SocketServer::SocketServer(int port, int backlog, TypeSocket type, const std::string& bindAddress) {
    const int fd = getDescriptor();
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (type == NonBlockingSocket) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!bindAddress.empty() && ::inet_pton(AF_INET, bindAddress.c_str(), &address.sin_addr) != 1) {
        throw "INVALID_SOCKET";
    }
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) throw "INVALID_SOCKET";
    ::listen(fd, backlog);
}

SocketServer::~SocketServer() = default;

SocketHandler* SocketServer::Accept() {
    if (m_shared->closed.load()) throw "Invalid SocketHandler";
    for (;;) {
        const int fd = ::accept4(getDescriptor(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) return new SocketHandler(fd);
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return nullptr;
        throw "Invalid SocketHandler";
    }
}
