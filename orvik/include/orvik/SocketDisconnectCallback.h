#pragma once

namespace Orvik {

// Told once, from a connection's receive thread, that the connection has ended.
template <class Connection>
class SocketDisconnectCallback {
public:
    virtual ~SocketDisconnectCallback() = default;
    virtual void unregisterConnection(Connection* connection) = 0;
};

}  // namespace Orvik
