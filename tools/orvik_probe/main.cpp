// orvik_probe: prints what the library computes, so behaviour can be checked from a shell.
//   orvik_probe <command> [arguments...]     orvik_probe help
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ProbeCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "help" || args[0] == "--help") {
        std::printf("usage: orvik_probe <command> [arguments...]\ncommands:\n");
        for (const ProbeCommand& c : probeCommands()) std::printf("  %-12s %s\n", c.name, c.help);
        return args.empty() ? 2 : 0;
    }
    for (const ProbeCommand& c : probeCommands()) {
        if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "orvik_probe: unknown command '%s'\n", args[0].c_str());
    return 2;
}
