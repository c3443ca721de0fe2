#include "orvik/SocketCommand.h"

namespace Orvik {

SocketCommand::~SocketCommand() = default;

#define SOCKET_COMMAND(N, ID)                                \
    void N##Command::writeFields(CommandStream& out) const { \
        (void)out;
#define SOCKET_FIELD(N, T, F) out << F;
#define SOCKET_COMMAND_END(N) }
#include "orvik/SocketCommands.def"

#define SOCKET_COMMAND(N, ID)                        \
    void N##Command::readFields(CommandStream& in) { \
        (void)in;
#define SOCKET_FIELD(N, T, F) in >> F;
#define SOCKET_COMMAND_END(N) }
#include "orvik/SocketCommands.def"

}  // namespace Orvik
