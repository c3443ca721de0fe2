#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvik/CommandStream.h"
#include "orvik/OrvikApi.h"

namespace Orvik {

using CommandValues4 = std::array<std::uint32_t, 4>;

// Base of every command of the command-socket protocol. A received command is a heap object owned
// by whoever takes it from the connection; it is deleted through the virtual destructor.
class ORVIK_API SocketCommand {
public:
    virtual ~SocketCommand();
    virtual std::uint32_t getCommandId() const = 0;
    virtual const char* getCommandName() const = 0;
    // The fields after the frame header, in wire order.
    virtual void writeFields(CommandStream& out) const = 0;
    // Reads the fields at the stream's read position; a field that does not fit marks the stream's
    // readFailed() and leaves the rest of the command at its defaults.
    virtual void readFields(CommandStream& in) = 0;

    // Dotted address of the connection that received the command; empty on connections opened by
    // connect. Never sent.
    std::u16string peerAddress;
};

// One class per row block of the command table; a new command has empty texts and zero values.
#define SOCKET_COMMAND(N, ID)                                       \
    class ORVIK_API N##Command final : public SocketCommand {       \
    public:                                                         \
        static constexpr std::uint32_t kId = ID;                    \
        std::uint32_t getCommandId() const override { return kId; } \
        const char* getCommandName() const override { return #N; }  \
        void writeFields(CommandStream& out) const override;        \
        void readFields(CommandStream& in) override;
#define SOCKET_FIELD(N, T, F) T F{};
#define SOCKET_COMMAND_END(N) \
    }                         \
    ;
#include "orvik/SocketCommands.def"

}  // namespace Orvik
