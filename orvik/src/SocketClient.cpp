#include "orvik/SocketClient.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "SocketIo.h"

namespace {

// A connect interrupted by a signal goes on in the background: wait for its outcome.
int connectRetrying(int fd, const sockaddr_in& address) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    if (errno != EINTR) return errno;
    pollfd p{fd, POLLOUT, 0};
    while (::poll(&p, 1, -1) < 0) {
        if (errno != EINTR) return errno;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

}  // namespace

SocketClient::SocketClient(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    std::string error;
    if (!Orvik::SocketIo::resolveIpv4(host, address.sin_addr, &error)) throw host + ": " + error;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (const int rc = connectRetrying(getDescriptor(), address); rc != 0)
        throw std::string(std::strerror(rc));
}

SocketClient::~SocketClient() = default;
