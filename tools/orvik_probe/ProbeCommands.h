#pragma once

#include <string>
#include <vector>

// One row per subcommand. Each source file of the probe adds its rows through a registrar, so that
// new commands need no edit of a shared list.
struct ProbeCommand {
    const char* name;
    const char* help;
    int (*run)(const std::vector<std::string>& args);
};

std::vector<ProbeCommand>& probeCommands();

struct ProbeRegistrar {
    explicit ProbeRegistrar(std::initializer_list<ProbeCommand> rows) {
        for (const ProbeCommand& r : rows) probeCommands().push_back(r);
    }
};
