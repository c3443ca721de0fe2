#include "ProbeCommands.h"

std::vector<ProbeCommand>& probeCommands() {
    static std::vector<ProbeCommand> rows;
    return rows;
}
