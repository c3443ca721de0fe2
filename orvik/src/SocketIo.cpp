#include "SocketIo.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Orvik::SocketIo {

int createTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool sendAll(int fd, const void* data, std::size_t length) {
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t sent = ::send(fd, p, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            if (sent == 0) errno = EPIPE;
            return false;
        }
        p += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

ssize_t receive(int fd, void* buffer, std::size_t length, int flags) {
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, length, flags);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

void shutdownBoth(int fd) {
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void closeSocket(int fd) {
    // Linux closes the descriptor even when close reports EINTR: never retry.
    if (fd >= 0) ::close(fd);
}

bool resolveIpv4(const std::string& host, in_addr& address, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &answer);
    if (rc != 0 || answer == nullptr) {
        if (error) *error = rc == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(rc);
        if (answer) ::freeaddrinfo(answer);
        return false;
    }
    address = reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr;
    ::freeaddrinfo(answer);
    return true;
}

}  // namespace Orvik::SocketIo
