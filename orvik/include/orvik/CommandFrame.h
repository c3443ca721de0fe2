#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvik/CommandStream.h"
#include "orvik/OrvikApi.h"
#include "orvik/SocketCommand.h"

namespace Orvik {

// The frame of the command-socket protocol: an 8-byte length (the whole frame, itself included),
// a 4-byte command id, then the command's fields.
//
// Frames come from the network, so the reader trusts nothing: the length is checked against
// kHeaderSize and kMaxFrameSize as soon as its 8 bytes are there (before anything is buffered or
// allocated for the frame), and the fields of a known command must fit inside the frame. A frame
// that breaks these rules cannot be resynchronised and ends the connection.
class ORVIK_API CommandFrame {
public:
    static constexpr std::uint64_t kHeaderSize = 12;
    static constexpr std::uint64_t kMaxFrameSize = 16u * 1024u * 1024u;

    enum class Status {
        Incomplete,  // wait for more bytes; nothing consumed
        Command,     // one command read
        Skipped,     // a whole frame of an unknown id passed over
        Malformed,   // the stream cannot be read on; error says why
    };

    struct Result {
        Status status = Status::Incomplete;
        std::unique_ptr<SocketCommand> command;
        std::uint32_t id = 0;
        std::uint64_t length = 0;
        std::string error;
    };

    // The frame of a command, in a new stream of the given protocol version.
    static CommandStream write(const SocketCommand& command, std::int32_t protocolVersion = 0);

    // Reads the frame at the stream's read position. On Command and Skipped the read position is the
    // frame's start plus its length; otherwise it is unchanged.
    static Result read(CommandStream& in);

    // A new command of the id with its defaults, or null for an id without a class.
    static std::unique_ptr<SocketCommand> create(std::uint32_t id);
    // The id of the command class of that name ("HelloRequest"), or 0.
    static std::uint32_t idOf(const std::string& name);
};

}  // namespace Orvik
