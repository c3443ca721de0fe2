#pragma once

namespace Orvik {

// Told by a server of each accepted connection once its receive thread runs. The connection is
// borrowed: the server frees it after it ended, or when the server stops.
template <class Connection>
class ConnectHandler {
public:
    virtual ~ConnectHandler() = default;
    virtual void onConnect(Connection* connection) = 0;
};

}  // namespace Orvik
