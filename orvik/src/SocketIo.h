#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The POSIX calls under the library's socket classes, with the retries and flags every caller
// needs: no SIGPIPE from a closed peer, interrupted calls retried, descriptors not inherited by
// child processes.
namespace Orvik::SocketIo {

constexpr int kNoSocket = -1;

int createTcpSocket();
// Sends every byte; false when a call fails or sends nothing (errno tells why).
bool sendAll(int fd, const void* data, std::size_t length);
// One recv, retried while interrupted by a signal.
ssize_t receive(int fd, void* buffer, std::size_t length, int flags = 0);
// Wakes threads blocked on the socket (recv, accept) without giving up the descriptor.
void shutdownBoth(int fd);
void closeSocket(int fd);
// First IPv4 address of the name (getaddrinfo, thread-safe); false when it does not resolve.
bool resolveIpv4(const std::string& host, in_addr& address, std::string* error = nullptr);

}  // namespace Orvik::SocketIo
