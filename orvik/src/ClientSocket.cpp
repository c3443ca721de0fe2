/*
 * Opens and closes a TCP connection through the descriptor the object holds.
 */
#include "orvik/ClientSocket.h"

#include <sys/socket.h>

#include "SocketIo.h"

namespace Orvik {

ClientSocket::ClientSocket() = default;
ClientSocket::~ClientSocket() = default;
ClientSocket::ClientSocket(const ClientSocket& other) = default;
ClientSocket& ClientSocket::operator=(const ClientSocket& other) = default;

bool ClientSocket::connect(const std::u16string& host, std::uint32_t port) {
    // Tested before the old descriptor is closed, so an oversized port leaves the current
    // connection alone.
    if (port > 0xFFFF) return false;
    closeDescriptor();
    const int fd = SocketIo::createTcpSocket();
    if (fd < 0) return false;
    setDescriptor(fd);
    sockaddr_in address{};
    fillAddr(host, static_cast<std::uint16_t>(port), address);
    // address starts zeroed; a sin_port still at 0 returns false without a connection attempt.
    return address.sin_port != 0 &&
           ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void ClientSocket::disconnect() { closeDescriptor(); }

}  // namespace Orvik
