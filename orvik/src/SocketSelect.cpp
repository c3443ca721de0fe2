#include "orvik/SocketSelect.h"

#include <cerrno>

SocketSelect::SocketSelect(const SocketHandler* first, const SocketHandler* second, TypeSocket type) {
    const SocketHandler* handlers[2] = {first, second};
    for (const SocketHandler* h : handlers) {
        if (h == nullptr) continue;
        const int fd = h->getDescriptor();
        if (m_count == 1 && m_fds[0].fd == fd) continue;
        m_fds[m_count++] = pollfd{fd, POLLIN, 0};
    }
    const int timeout = type == NonBlockingSocket ? 0 : -1;
    while (::poll(m_fds, static_cast<nfds_t>(m_count), timeout) < 0) {
        if (errno != EINTR) throw "Error in select";
    }
    for (int i = 0; i < m_count; ++i) {
        if (m_fds[i].revents & POLLNVAL) throw "Error in select";
    }
}

bool SocketSelect::Readable(const SocketHandler* handler) const {
    if (handler == nullptr) return false;
    const int fd = handler->getDescriptor();
    for (int i = 0; i < m_count; ++i) {
        if (m_fds[i].fd == fd) return (m_fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }
    return false;
}
