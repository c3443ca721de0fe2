#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProbeCommands.h"
#include "orvik/CommandFrame.h"
#include "orvik/SocketCommand.h"
#include "orvik/TextConvert.h"

namespace {

template <class T>
bool assign(T& value, const std::string& text) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || n > static_cast<unsigned long long>(static_cast<T>(~T{0})))
        return false;
    value = static_cast<T>(n);
    return true;
}

bool assign(std::u16string& value, const std::string& text) {
    value = Orvik::fromUtf8(text);
    return true;
}

// Four values as a,b,c,d.
bool assign(Orvik::CommandValues4& values, const std::string& text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        if ((comma == std::string::npos) != (i + 1 == values.size())) return false;
        if (!assign(values[i], text.substr(start, comma - start))) return false;
        start = comma + 1;
    }
    return true;
}

struct FrameBuilder {
    const char* name;
    bool (*build)(const std::vector<std::string>& fields, Orvik::CommandStream& out);
};

// One builder per command of the table: the arguments fill the fields in wire order.
const FrameBuilder kBuilders[] = {
#define SOCKET_COMMAND(N, ID) \
    {                         \
#N, [](const std::vector <std::string>& fields, Orvik::CommandStream& out) -> bool {     \
         Orvik::N##Command command;                                                          \
         std::size_t next = 0;
#define SOCKET_FIELD(N, T, F) \
    if (next < fields.size() && !assign(command.F, fields[next++])) return false;
#define SOCKET_COMMAND_END(N)                  \
    if (next < fields.size()) return false;    \
    out = Orvik::CommandFrame::write(command); \
    return true;                               \
    }                                          \
    }                                          \
    ,
#include "orvik/SocketCommands.def"
};

// frame NAME [FIELD...]: the bytes of a command's frame in hex.
int frame(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    for (const FrameBuilder& b : kBuilders) {
        if (args[0] != b.name) continue;
        Orvik::CommandStream out;
        if (!b.build(std::vector<std::string>(args.begin() + 1, args.end()), out)) {
            std::fprintf(stderr, "frame: bad or too many fields for %s\n", b.name);
            return 2;
        }
        for (std::uint64_t i = 0; i < out.getSize(); ++i) std::printf(i ? " %02x" : "%02x", out.data()[i]);
        std::printf("\n");
        return 0;
    }
    std::fprintf(stderr, "frame: unknown command %s\n", args[0].c_str());
    return 2;
}

const ProbeRegistrar registrar{
    {"frame", "NAME [FIELD...]: a command's frame in hex (values4 as a,b,c,d)", frame},
};

}  // namespace
