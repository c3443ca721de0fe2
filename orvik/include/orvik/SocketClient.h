#pragma once

#include <string>

#include "orvik/SocketHandler.h"

// A handler connected to host:port when constructed. A name that does not resolve or a refused
// connection throws a std::string with the reason and leaves nothing open.
class ORVIK_API SocketClient : public SocketHandler {
public:
    SocketClient(const std::string& host, int port);
    SocketClient(const SocketClient& other) = default;
    ~SocketClient() override;
};
