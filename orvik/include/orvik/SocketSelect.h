#pragma once

#include <poll.h>

#include "orvik/SocketHandler.h"

// Waits until one of one or two handlers is readable (data, end of stream or an error waiting):
// without limit for a blocking type, or only looks for a non-blocking one. Throws "Error in
// select".
class ORVIK_API SocketSelect {
public:
    SocketSelect(const SocketHandler* first, const SocketHandler* second, TypeSocket type = BlockingSocket);
    SocketSelect(const SocketSelect&) = default;
    SocketSelect& operator=(const SocketSelect&) = default;

    bool Readable(const SocketHandler* handler) const;
    // Sockets in the set: the same handler given twice counts once.
    int size() const { return m_count; }

private:
    pollfd m_fds[2]{};
    int m_count = 0;
};
