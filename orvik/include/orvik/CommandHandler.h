#pragma once

#include "orvik/OrvikApi.h"
#include "orvik/SocketCommand.h"

namespace Orvik {

// Receives the commands a connection reads, on the connection's receive thread under its receive
// lock. Ownership of each command passes to the handler; a null command comes once, when the
// connection has ended.
class ORVIK_API CommandHandler {
public:
    virtual ~CommandHandler() = default;
    virtual void handleCommand(SocketCommand* command) = 0;
};

}  // namespace Orvik
