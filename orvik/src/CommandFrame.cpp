/*
 * Turns commands into length-prefixed frames and back. A frame holds an 8-byte little-endian
 * length that counts the whole frame, then the command id, then fields the command writes and
 * reads itself. read takes one frame at the stream's read position, and its Result tells a
 * finished command from a skipped unknown id, a malformed frame or one still incomplete.
 */
#include "orvik/CommandFrame.h"

#include <cstring>

#include "orvik/Format.h"

namespace Orvik {

CommandStream CommandFrame::write(const SocketCommand& command, std::int32_t protocolVersion) {
    CommandStream out(128);
    out.setProtocolVersion(protocolVersion);
    // The size is known only after the fields are written, so eight zero bytes hold its place
    // until overwrite.
    out << std::uint64_t{0} << command.getCommandId();
    command.writeFields(out);
    const std::uint64_t size = out.getSize();
    unsigned char length[8];
    // Lowest byte first: a size of 300, or 0x12C, starts with 2C 01.
    for (std::size_t i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>((size >> (8 * i)) & 0xFFu);
    out.overwrite(0, length, sizeof length);
    return out;
}

// The list is expanded here into cases and in idOf into name tests, so one entry serves both.
std::unique_ptr<SocketCommand> CommandFrame::create(std::uint32_t id) {
    switch (id) {
#define SOCKET_COMMAND(N, ID) \
    case ID:                  \
        return std::make_unique<N##Command>();
#include "orvik/SocketCommands.def"
        default:
            return nullptr;
    }
}

std::uint32_t CommandFrame::idOf(const std::string& name) {
#define SOCKET_COMMAND(N, ID) \
    if (name == #N) return ID;
#include "orvik/SocketCommands.def"
    return 0;
}

CommandFrame::Result CommandFrame::read(CommandStream& in) {
    Result result;
    const std::uint64_t start = in.getReadPosition();
    unsigned char header[kHeaderSize];
    // peek does not move the position, so an incomplete frame can be tried again when more bytes
    // have arrived.
    if (!in.peek(header, 8)) return result;
    std::uint64_t length = 0;
    for (std::size_t i = 8; i-- > 0;) length = (length << 8) | header[i];
    result.length = length;
    // Tested before waiting for the rest, or an impossible length would look like a frame still on
    // its way.
    if (length < kHeaderSize || length > kMaxFrameSize) {
        result.status = Status::Malformed;
        result.error = format("frame length %llu outside %llu..%llu", static_cast<unsigned long long>(length),
                              static_cast<unsigned long long>(kHeaderSize),
                              static_cast<unsigned long long>(kMaxFrameSize));
        return result;
    }
    if (in.remaining() < length) return result;
    in.peek(header, kHeaderSize);
    std::uint32_t id = 0;
    for (std::size_t i = kHeaderSize; i-- > 8;) id = (id << 8) | header[i];
    result.id = id;

    std::unique_ptr<SocketCommand> command = create(id);
    if (!command) {
        // The length is enough to step over a command whose id is unknown.
        in.setReadPosition(start + length);
        result.status = Status::Skipped;
        return result;
    }
    in.setReadPosition(start + kHeaderSize);
    in.clearReadFailed();
    // Keeps the fields from reading into the next frame; it is lifted again before any return.
    in.setReadLimit(start + length);
    command->readFields(in);
    in.resetReadLimit();
    if (in.readFailed()) {
        in.clearReadFailed();
        // A malformed frame leaves the position at its start.
        in.setReadPosition(start);
        result.status = Status::Malformed;
        result.error = format("%s frame of %llu bytes ends inside its fields", command->getCommandName(),
                              static_cast<unsigned long long>(length));
        return result;
    }
    // Bytes a frame carries after the fields of its command belong to it, not to the next frame.
    in.setReadPosition(start + length);
    result.command = std::move(command);
    result.status = Status::Command;
    return result;
}

}  // namespace Orvik
