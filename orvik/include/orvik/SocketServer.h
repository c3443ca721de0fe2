#pragma once

#include <string>

#include "orvik/SocketHandler.h"

// A listening handler. bindAddress empty means every local address; port 0 takes a free port
// (getLocalPort tells which). A failed bind throws "INVALID_SOCKET".
class ORVIK_API SocketServer : public SocketHandler {
public:
    SocketServer(int port, int backlog, TypeSocket type = BlockingSocket,
                 const std::string& bindAddress = {});
    SocketServer(const SocketServer& other) = default;
    ~SocketServer() override;

    // The next connection as a new handler owned by the caller; null on a non-blocking server with
    // none waiting; throws "Invalid SocketHandler" on any other failure (also after Close).
    SocketHandler* Accept();
};
